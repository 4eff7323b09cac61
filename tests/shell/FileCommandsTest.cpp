// File > Import and File > Set Password in the main window: both import kinds through the
// dialog's two filters; a file that cannot be read or holds nothing to import is told and adds
// nothing; Set Password with clearing allowed, its warning when the guard is removed, and the
// document marked modified.
#include "tests/shell/FrameCommandsFixture.h"

#include "model/Base64.h"
#include "model/StkCredentials.h"
#include "quotes/net/AuthenticationDlg.h"
#include "res/CommandIds.h"
#include "shell/FileCommands.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

#include <sys/stat.h>

using namespace tickora;

namespace {

using Kind = CFileCommands::ImportKind;

class FileCommandsTest : public FrameCommandsTest {
protected:
    void SetUp() override
    {
        // The base step must come first: Make builds the window from the data folders and the
        // parameters file that it prepares.
        FrameCommandsTest::SetUp();
        Make();
        ibm = Doc().GetSymbol(Doc().AddSymbol("IBM"));
        // Adding IBM is set-up, so the flag is reset here; later IsModified checks then measure
        // only what the command under test did.
        Doc().SetModifiedFlag(false);
    }
    // Returns the full path for use as an import source. The QFile closes as it goes out of scope,
    // so the bytes are on disk before the caller imports them. A failed open is recorded with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        QFile f(TempPath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    CFileCommands& Commands() { return *frame->Features().Find<CFileCommands>(); }

    // Points at a symbol held by the document, so it is usable only while frame exists.
    CStockInfo* ibm = nullptr;
};

}  // namespace

TEST_F(FileCommandsTest, ImportsASymbolListOrMetaStockHistoryByTheChosenFilter)
{
    // MSFT and $INDU are new, with the text after the comma not part of the symbol. The indented
    // IBM and -X lines count as no symbol at all, so only the last IBM is a duplicate: 2 added, 1
    // not added, and 3 symbols in total with the IBM from SetUp.
    const QString list = Write("list.txt", "MSFT\n  IBM\n$INDU, Dow\n-X\nIBM\n");
    // The close is the seventh field. Its 99 differs from all the other numbers in the line, so a
    // reader that took the wrong column would fail the check below.
    const QString history = Write("history", "IBM,d,06/03/24,1,1,1,99,10,0\n");
    struct Seen {
        QString title;
        QStringList filters;
    } seen;
    // Builds the handler for one dialog. The path and filter index are captured by value because
    // the handler runs after choose has returned; seen is captured by reference so the test can
    // read it afterwards.
    auto choose = [&](const QString& path, int filter) {
        return [&seen, path, filter](QFileDialog& dlg) {
            seen = {dlg.windowTitle(), dlg.nameFilters()};
            dlg.selectNameFilter(dlg.nameFilters().value(filter));
            dlg.setDirectory(QFileInfo(path).path());
            dlg.selectFile(QFileInfo(path).fileName());
            // QFileDialog makes its own accept protected. Calling through the QDialog base
            // compiles and, being virtual, still runs the file dialog's version.
            static_cast<QDialog&>(dlg).accept();
        };
    };

    {
        // The answerer must exist before Run, which blocks in the dialog's event loop until the
        // answerer's timer closes it. The braces end it before the next dialog needs a different
        // answer.
        AnswerNext<QFileDialog> dialog(choose(list, 0));
        Run(ID_FILE_IMPORT);
    }
    EXPECT_EQ(seen.title, "Import");
    EXPECT_EQ(seen.filters, (QStringList{"Symbols Only (*)", "MetaStock History Files (*)"}));
    CQuotewellDoc& doc = Doc();
    EXPECT_EQ(doc.GetSymbolCount(), 3);
    EXPECT_GE(doc.FindSymbol("MSFT"), 0);
    EXPECT_GE(doc.FindSymbol("$INDU"), 0);
    EXPECT_EQ(frame->MessagePane()->text(), "Added 2 unique symbols; 1 duplicates not added");

    {
        AnswerNext<QFileDialog> dialog(choose(history, 1));
        Run(ID_FILE_IMPORT);
    }
    // ASSERT rather than EXPECT, since the next check indexes the first element.
    ASSERT_EQ(ibm->m_endOfDay.size(), 1u) << "the line went into IBM's end-of-day series";
    EXPECT_EQ(ibm->m_endOfDay[0]->m_dClose, 99);
    EXPECT_EQ(doc.GetSymbolCount(), 3) << "a history file adds no symbol of its own";
    EXPECT_TRUE(told.empty());

    // Cancel imports nothing.
    {
        AnswerNext<QFileDialog> dialog([](QFileDialog& dlg) { dlg.reject(); });
        Run(ID_FILE_IMPORT);
    }
    EXPECT_EQ(doc.GetSymbolCount(), 3);
    EXPECT_TRUE(told.empty());
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadOrHoldsNothingIsTold)
{
    QDir().mkpath(TempPath("folder"));
    const QString fifo = TempPath("fifo");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here. An import
    // that simply opened the path would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString empty = Write("empty.txt", "");
    struct Case {
        const char* name;
        QString path;
        Kind kind;
        PromptAnswer answer;  // to the question whether to create a symbol
        bool ok;
        const char* told;  // the start of the one message
    };
    // The Write calls run while the table is built, so those files exist before the loop starts.
    // The missing path is deliberately never written.
    const std::vector<Case> cases = {
        {"missing", TempPath("gone.txt"), Kind::Symbols, PromptAnswer::No, false,
         "Unable to import from '"},
        {"a folder", TempPath("folder"), Kind::MetaStockHistory, PromptAnswer::No, false,
         "Unable to import from '"},
        {"a FIFO", fifo, Kind::Symbols, PromptAnswer::No, false, "Unable to import from '"},
        {"empty list", empty, Kind::Symbols, PromptAnswer::No, false, "No symbols were found in '"},
        {"no symbol line", Write("odd.txt", "-X\n  IBM\n\n"), Kind::Symbols, PromptAnswer::No,
         false, "No symbols were found in '"},
        {"empty history", empty, Kind::MetaStockHistory, PromptAnswer::No, false,
         "No history lines were found in '"},
        {"history lines without a symbol", Write("h.txt", ",,,\n\n,\n"), Kind::MetaStockHistory,
         PromptAnswer::No, false, "No history lines were found in '"},
        // A line for a symbol the user chose not to create did name one: only the question.
        {"unknown symbol declined", Write("z.txt", "ZZZ,d,06/03/24,1,1,1,99,10,0\n"),
         Kind::MetaStockHistory, PromptAnswer::No, true,
         "Symbol ZZZ does not exist in the current document."},
    };
    // All cases share one document. The checks at the end of each round that nothing was added
    // also ensure that the next case starts from the same state.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        answer = c.answer;
        EXPECT_EQ(Commands().ImportFile(c.path, c.kind), c.ok);
        ASSERT_EQ(told.size(), 1u);
        // Searching backwards from position 0 can match only at position 0, so this is a test for
        // a prefix.
        EXPECT_EQ(told[0].rfind(c.told, 0), 0u) << told[0];
        // Among the expected texts only "Unable to import" begins with U, so the full path is
        // looked for in just those messages.
        if (!c.ok && c.told[0] == 'U') {
            EXPECT_NE(told[0].find(c.path.toStdString()), std::string::npos);
        }
        EXPECT_EQ(Doc().GetSymbolCount(), 1);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_TRUE(ibm->m_endOfDay.empty());
    }
}

TEST_F(FileCommandsTest, SetPasswordReplacesTheGuardAndWarnsWhenItIsRemoved)
{
    const std::string kWarning = "WARNING:  You have removed the user name and password.  "
                                 "Access to this document is now unrestricted.";
    enum class Guard {
        None,
        Protected,
        Legacy
    };
    struct Case {
        const char* name;
        Guard guard;       // bob:pw, protected or in the earlier Base64 form
        const char* user;  // typed; null: Cancel
        const char* password;
        const char* shownUser;  // what the dialog offered
        const char* shownPassword;
        bool warned;
        const char* guardAfter;  // the credential text that opens it afterwards; "" none
        bool modified;
    };
    const std::vector<Case> cases = {
        {"set a guard", Guard::None, "bob", "pw", "", "", false, "bob:pw", true},
        {"remove the guard", Guard::Protected, "", "", "", "", true, "", true},
        {"cancel keeps it", Guard::Protected, nullptr, nullptr, "", "", false, "bob:pw", false},
        {"an earlier form is shown and replaced", Guard::Legacy, "bob", "new", "bob", "pw", false,
         "bob:new", true},
        {"empty stays empty, nothing to warn of", Guard::None, "", "", "", "", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        told.clear();
        CQuotewellDoc& doc = Doc();
        // Cases share the document, so the previous guard must go first. Without this the last
        // case would start with bob:new and its empty OK would raise the warning.
        doc.m_strCredentials.clear();
        // The protected form is made by the document's setter. The earlier form is written
        // straight into the field as bare Base64, which is why the dialog can show bob and pw for
        // it but offers empty fields for a protected guard.
        if (c.guard == Guard::Protected)
            doc.SetDocumentCredentials(Base64Encode("bob:pw"));
        else if (c.guard == Guard::Legacy)
            doc.m_strCredentials = Base64Encode("bob:pw");
        doc.SetModifiedFlag(false);
        QString shownUser, shownPassword, prompt;
        AnswerNext<CAuthenticationDlg> dialog([&](CAuthenticationDlg& dlg) {
            shownUser = dlg.UserEdit()->text();
            shownPassword = dlg.PasswordEdit()->text();
            prompt = dlg.PromptLabel()->text();
            // A null user means Cancel, whereas an empty string is typed and confirmed with OK.
            // That difference separates keeping a guard from removing it.
            if (!c.user) {
                dlg.reject();
                return;
            }
            dlg.UserEdit()->setText(c.user);
            dlg.PasswordEdit()->setText(c.password);
            dlg.OnOK();
        });
        Run(ID_FILE_SETPASSWORD);
        // The answerer polls every 10 ms and counts each call, so a dialog that OnOK left open
        // would be answered again and push the count above 1.
        ASSERT_EQ(dialog.calls, 1) << "OK closed the dialog";
        EXPECT_EQ(prompt, "Enter authentication for Untitled:");
        EXPECT_EQ(shownUser, c.shownUser);
        EXPECT_EQ(shownPassword, c.shownPassword);
        EXPECT_EQ(told, c.warned ? std::vector<std::string>{kWarning} : std::vector<std::string>{});
        if (*c.guardAfter) {
            // The stored text is matched, not compared as a string, because after OK it is in the
            // protected form while the expected value is plain Base64.
            EXPECT_TRUE(CredentialsMatch(doc.m_strCredentials, Base64Encode(c.guardAfter)));
            if (c.user) {
                EXPECT_TRUE(IsProtectedCredentials(doc.m_strCredentials));
            }
        } else {
            EXPECT_FALSE(doc.HasDocumentCredentials());
        }
        // OK marks the document modified even when an empty guard stays empty; only the Cancel
        // case expects it unmodified.
        EXPECT_EQ(doc.IsModified(), c.modified);
    }
}
