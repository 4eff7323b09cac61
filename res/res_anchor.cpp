// Keeps the resource library non-empty before any resource file exists.
namespace tickora::res { int anchor() { return 0; } }
