// The .stk portfolio file: the document written as version 12 with symbol record schema 10,
// and read from any version 1 to 12 (older versions are converted by the opener). Reading
// works on an in-memory image of the file and either fills the document completely or leaves
// it empty; writing produces the whole image first and replaces the file in one rename.
#pragma once

#include "model/DocumentPorts.h"
#include "model/FileIo.h"
#include "model/StkArchive.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tickora {

class CQuotewellDoc;

enum : std::uint16_t {
    DOC_VERSION = 12
};

// The largest .stk file that is read into memory; larger files are refused unread.
inline constexpr std::uint64_t kMaxStkFileBytes = kMaxWholeFileBytes;

struct CStkReadResult {
    bool bOk = false;
    std::uint16_t nVersion = 0;  // the file's document version, when it was read
    std::string strError;        // what was wrong, for the message
    StkFault fault = StkFault::Damaged;
};

// Reads an image into the document, which is emptied first (DeleteContents) and whose
// credentials are taken from the file (empty for versions without them). With "forceupper"
// the symbols are upper-cased; file names are reduced to safe base names; the portfolio and
// category member lists are rebuilt. On failure the document is left empty, credentials too.
CStkReadResult ReadStkImage(CQuotewellDoc& doc, std::string_view image);

// Opening: reads the image, converts an older version (a profile for the current view, tranches
// into transactions, cash tranches) and asks a guarded file's credentials through the
// document's credentials port. On failure (pError says why; empty when the user cancelled the
// credentials; pFault what kind of file it was) the document is left empty.
bool OpenStkImage(CQuotewellDoc& doc, std::string_view image, std::string* pError,
                  StkFault* pFault = nullptr);

// The whole file for the document. nullopt (and the reason) when it cannot be stored, such as
// a date past January 2038, which the file's 32-bit times cannot hold.
std::optional<std::string> WriteStkImage(const CQuotewellDoc& doc, std::string* pError = nullptr);

// The document's Open and Save (CQuotewellDoc::OnOpenDocument and OnSaveDocument forward
// here). A failed open leaves the document empty and without a path and tells the user why
// through the prompt port; a failed save leaves the old file as it was and says why.
bool OpenDocumentFile(CQuotewellDoc& doc, const std::string& path);
bool SaveDocumentFile(CQuotewellDoc& doc, const std::string& path);

// The document saver the shell installs as the document's IDocumentSaver port: saves through
// CQuotewellDoc::OnSaveDocument and writes end-of-day history through the document.
class CDocumentFileSaver : public IDocumentSaver {
public:
    bool SaveDocument(CQuotewellDoc& doc, const std::string& path) override;
    void SaveEndOfDayHistory(CQuotewellDoc& doc) override;
};

}  // namespace tickora
