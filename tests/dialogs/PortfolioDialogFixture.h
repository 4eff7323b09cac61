// A document with a cash account and a traded symbol for the portfolio dialog tests, its
// prompts and clock faked, the choices of the Select dialog scripted, and helpers that type
// into a field and press buttons the way a user does.
#pragma once

#include "dialogs/PortfolioDialogContext.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/Codec.h"
#include "tests/fakes/DocumentFakes.h"
#include "tests/model/ModelTestTime.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <vector>

namespace tickora {

class PortfolioDialogTest : public NewYorkTime {
protected:
    void SetUp() override
    {
        NewYorkTime::SetUp();
        clock.now = MakeLocalDateTime(2025, 3, 5, 14, 0);
        ports.pPrompt = &prompt;
        ports.pClock = &clock;
        doc.SetPorts(ports);
        doc.SetSettings(&settings);
        cash = AddCash("@CASH", 10000);
        symbol = doc.GetSymbol(doc.AddSymbol("XYZ"));
        symbol->m_dLast = 20;
        symbol->m_strCompany = "<b>Xyz</b> Corp";
        ctx.pDoc = &doc;
        ctx.pSettings = &settings;
        ctx.host.warn = [this](const QString& text) { warnings.push_back(ToAnsi(text)); };
        ctx.choose = [this](const QString&, const std::vector<QString>& items, int) {
            choices.push_back(items);
            if (answers.empty())
                return std::optional<int>();
            const std::optional<int> a = answers.front();
            answers.pop_front();
            return a;
        };
        doc.SetModifiedFlag(false);
    }

    CStockInfo* AddCash(const char* name, double balance)
    {
        CStockInfo* c = doc.GetSymbol(doc.AddSymbol(name));
        c->m_dLast = balance;
        auto lot = std::make_unique<CPurchaseLot>();
        lot->m_dShares = 1;
        lot->m_dPrice = balance;
        c->AddLot(std::move(lot));
        return c;
    }
    CPurchaseLot* AddLot(double shares, double price, double commission = 0,
                         Time64 date = MakeLocalDateTime(2025, 1, 2))
    {
        auto lot = std::make_unique<CPurchaseLot>();
        *lot = CPurchaseLot{shares, price, date, commission, 0, 0};
        return symbol->AddLot(std::move(lot));
    }

    // Replaces a field's text by typing, as a user selects all and types over it.
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    static void Click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Show(QWidget* w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }

    FakePrompt prompt;
    FakeClock clock;
    CDocumentPorts ports;
    CSettings settings;
    CQuotewellDoc doc;
    CStockInfo* cash = nullptr;
    CStockInfo* symbol = nullptr;
    CPortfolioDialogContext ctx;
    std::deque<std::optional<int>> answers;  // nullopt: Cancel
    std::vector<std::vector<QString>> choices;
    std::vector<std::string> warnings;
};

}  // namespace tickora
