// Where the settings live: named integer, text and binary values in sections, as the program
// has always stored them. The core reads and writes through this seam only; the Qt layer keeps
// the values in a QSettings file and tests use a map.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tickora {

// The section that holds the preferences.
inline constexpr std::string_view kSettingsSection = "Settings";

class ISettingsStore {
public:
    virtual ~ISettingsStore() = default;

    // A value that is absent or cannot be read as the asked type yields nullopt: the caller
    // falls back to its default, as the old profile calls did.
    std::optional<std::int64_t> ReadInt(std::string_view name,
                                        std::string_view section = kSettingsSection) const
    {
        return DoReadInt(section, name);
    }
    std::optional<std::string> ReadString(std::string_view name,
                                          std::string_view section = kSettingsSection) const
    {
        return DoReadString(section, name);
    }
    std::optional<std::vector<std::uint8_t>>
    ReadBinary(std::string_view name, std::string_view section = kSettingsSection) const
    {
        return DoReadBinary(section, name);
    }

    void WriteInt(std::string_view name, std::int64_t value,
                  std::string_view section = kSettingsSection)
    {
        DoWriteInt(section, name, value);
    }
    void WriteString(std::string_view name, std::string_view value,
                     std::string_view section = kSettingsSection)
    {
        DoWriteString(section, name, value);
    }
    void WriteBinary(std::string_view name, const std::vector<std::uint8_t>& value,
                     std::string_view section = kSettingsSection)
    {
        DoWriteBinary(section, name, value);
    }

    // Removing an absent value is not an error.
    void Remove(std::string_view name, std::string_view section = kSettingsSection)
    {
        DoRemove(section, name);
    }

    // Pushes the writes to permanent storage; false when that failed (the values stay in
    // memory and a later flush tries again).
    virtual bool Flush() { return true; }

protected:
    // Strings are the core's byte strings (Windows-1252); a store converts at its own edge.
    virtual std::optional<std::int64_t> DoReadInt(std::string_view section,
                                                  std::string_view name) const = 0;
    virtual std::optional<std::string> DoReadString(std::string_view section,
                                                    std::string_view name) const = 0;
    virtual std::optional<std::vector<std::uint8_t>> DoReadBinary(std::string_view section,
                                                                  std::string_view name) const = 0;
    virtual void DoWriteInt(std::string_view section, std::string_view name,
                            std::int64_t value) = 0;
    virtual void DoWriteString(std::string_view section, std::string_view name,
                               std::string_view value) = 0;
    virtual void DoWriteBinary(std::string_view section, std::string_view name,
                               const std::vector<std::uint8_t>& value) = 0;
    virtual void DoRemove(std::string_view section, std::string_view name) = 0;
};

// A store held in memory: the tests' settings file, and a scratch store for code that wants to
// compare what would be written.
class CMemorySettingsStore : public ISettingsStore {
public:
    using Value = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;
    using Key = std::pair<std::string, std::string>;  // section, name

    const std::map<Key, Value>& Values() const { return m_values; }
    std::map<Key, Value>& Values() { return m_values; }
    bool Contains(std::string_view name, std::string_view section = kSettingsSection) const
    {
        return m_values.count(MakeKey(section, name)) != 0;
    }

protected:
    std::optional<std::int64_t> DoReadInt(std::string_view section,
                                          std::string_view name) const override
    {
        return Get<std::int64_t>(section, name);
    }
    std::optional<std::string> DoReadString(std::string_view section,
                                            std::string_view name) const override
    {
        return Get<std::string>(section, name);
    }
    std::optional<std::vector<std::uint8_t>> DoReadBinary(std::string_view section,
                                                          std::string_view name) const override
    {
        return Get<std::vector<std::uint8_t>>(section, name);
    }
    void DoWriteInt(std::string_view section, std::string_view name, std::int64_t value) override
    {
        m_values[MakeKey(section, name)] = value;
    }
    void DoWriteString(std::string_view section, std::string_view name,
                       std::string_view value) override
    {
        m_values[MakeKey(section, name)] = std::string(value);
    }
    void DoWriteBinary(std::string_view section, std::string_view name,
                       const std::vector<std::uint8_t>& value) override
    {
        m_values[MakeKey(section, name)] = value;
    }
    void DoRemove(std::string_view section, std::string_view name) override
    {
        m_values.erase(MakeKey(section, name));
    }

private:
    static Key MakeKey(std::string_view section, std::string_view name)
    {
        return {std::string(section), std::string(name)};
    }
    template <typename T>
    std::optional<T> Get(std::string_view section, std::string_view name) const
    {
        auto it = m_values.find(MakeKey(section, name));
        if (it == m_values.end() || !std::holds_alternative<T>(it->second))
            return std::nullopt;
        return std::get<T>(it->second);
    }

    std::map<Key, Value> m_values;
};

}  // namespace tickora
