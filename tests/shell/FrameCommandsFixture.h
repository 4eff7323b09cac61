// A main window for the tests of its commands: a good Server Parameters file, no tray, the
// data and configuration folders in a temporary directory, and every message box answered by
// the test (noted in `told`; questions get `answer`). AnswerNext answers the modal dialogs of
// a class.
#pragma once

#include "quotes/ServerParamsCodec.h"
#include "shell/CommandRouter.h"
#include "shell/MainFrame.h"
#include "shell/TrayNotifyIcon.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tickora {

class FrameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        ::setenv("XDG_DATA_HOME", QFile::encodeName(m_tmp.path() + "/data").constData(), 1);
        // The file dialogs keep their history there; none of it outlives the test.
        ::setenv("XDG_CONFIG_HOME", QFile::encodeName(m_tmp.path() + "/config").constData(), 1);
        CTrayNotifyIcon::SetAvailableForTesting(0);
        QDir().mkpath(m_tmp.path() + "/params");
        QFile f(m_tmp.path() + "/params/tkr.dat");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string image = ScrambleServerParams("[System]\r\nVersion=02218000\r\n");
        f.write(image.data(), static_cast<qint64>(image.size()));
    }
    void TearDown() override
    {
        frame.reset();
        CTrayNotifyIcon::SetAvailableForTesting(-1);
    }

    CMainFrame& Make()
    {
        CMainFrameServices services;
        services.pStore = &store;
        services.clock = [] { return Time64(1717430400); };
        services.serverParamsDirs = {QFile::encodeName(m_tmp.path() + "/params").toStdString()};
        services.prompt = [this](std::string_view text, PromptButtons buttons) {
            told.emplace_back(text);
            return buttons == PromptButtons::Ok ? PromptAnswer::Ok : answer;
        };
        frame = std::make_unique<CMainFrame>(services);
        frame->Create();
        frame->InitialUpdate();
        return *frame;
    }
    CQuotewellDoc& Doc() { return frame->Document(); }
    bool Run(unsigned id) { return frame->Router()->Execute(id); }
    bool Enabled(unsigned id) { return frame->Router()->Query(id).enabled; }
    QString TempPath(const QString& name) const { return m_tmp.path() + "/" + name; }

    QTemporaryDir m_tmp;
    CMemorySettingsStore store;
    std::unique_ptr<CMainFrame> frame;
    std::vector<std::string> told;
    PromptAnswer answer = PromptAnswer::Cancel;
};

// Answers the modal dialogs of class D that open while it lives: act gets each one and closes
// it (or leaves it open, to be called again). `calls` counts the calls.
template <class D>
class AnswerNext {
public:
    explicit AnswerNext(std::function<void(D&)> act) : m_act(std::move(act))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dlg = qobject_cast<D*>(modal)) {
                ++calls;
                m_act(*dlg);
            } else if (auto* box = qobject_cast<QMessageBox*>(modal);
                       box && qobject_cast<D*>(box->parentWidget())) {
                // The dialog's own complaint (a file dialog that had not taken the typed name
                // yet, while it still read its folder): dismissed, and the answer is given again.
                box->close();
            }
        });
        m_poll.start(10);
    }
    int calls = 0;

private:
    std::function<void(D&)> m_act;
    QTimer m_poll;
};

}  // namespace tickora
