/*
 * Lists a symbol's purchase lots in sortable columns and runs the commands that change them. A
 * command works on the live symbol; after a change FillRows rebuilds the rows from it and the page
 * is marked modified. Columns, widths and sort order live in a profile looked up in the document,
 * so they outlast the page. m_saved holds the lots that OnCancel puts back; OnApply renews it,
 * stores the notes and, after a split that changed the histories, writes the history files.
 */
#include "symbolsheet/SymPortfolioPage.h"

#include "controls/TitleTipListCtrl.h"
#include "dialogs/PortfolioCommands.h"
#include "dialogs/SplitDlg.h"
#include "model/ColumnProfile.h"
#include "model/DisplayFormat.h"
#include "model/FileName.h"
#include "model/PurchaseLot.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "model/TrancheColumns.h"
#include "platform/Codec.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tickora {

namespace {

// A row carries its lot's address under this role. The address is good only while the symbol keeps
// that lot, which is why the commands rebuild the rows after a change.
constexpr int kLotRole = Qt::UserRole + 1;

QPushButton* MakeButton(const char* text, const char* id, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QString::fromLatin1(id));
    return b;
}

}  // namespace

CSymPortfolioPage::CSymPortfolioPage(const CSymbolSheetContext& ctx, CStockInfo& symbol)
    : CPropertyPage(QStringLiteral("Portfolio")), m_ctx(ctx), m_symbol(symbol)
{
    CQuotewellDoc& doc = *ctx.portfolio.pDoc;
    m_pProfile = doc.FindViewProfile(kTrancheProfileName);
    if (!m_pProfile)
        m_pProfile = doc.NewViewProfile(kTrancheProfileName);
    // The merge comes before the first read of m_columns, so the titles and widths below are built
    // from the merged set.
    m_pProfile->MergeColumnTable(g_defaultTrancheColumns);

    // The copy is taken before a command can run, and starts from an emptied lot list so that it
    // holds the symbol's lots alone.
    m_saved.DeleteAllLots();
    m_saved.CopyLotsFrom(symbol);

    auto* layout = new QVBoxLayout(this);
    m_pList = new CTitleTipListCtrl(this);
    m_pList->setObjectName(QStringLiteral("1059"));
    m_pList->setRootIsDecorated(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->SetTitleTips(ctx.portfolio.pSettings && ctx.portfolio.pSettings->m_bViewDataTips);
    QStringList titles;
    for (const auto& col : m_pProfile->m_columns)
        if (col->m_bShown)
            titles << FromAnsi(col->m_strTitle);
    m_pList->setHeaderLabels(titles);
    // List columns count only the shown profile columns. With the second of three hidden, the
    // third is list column 1. StoreWidths, FillRows and SortByColumn make the same walk and have
    // to skip hidden columns alike, or widths and texts would land in the wrong column.
    int pos = 0;
    for (const auto& col : m_pProfile->m_columns)
        if (col->m_bShown)
            m_pList->setColumnWidth(pos++, col->m_nWidth + 20);
    // A Qt header emits sectionClicked only when its sections are clickable, so sorting depends on
    // this.
    m_pList->header()->setSectionsClickable(true);
    layout->addWidget(m_pList, 1);

    auto* buttons = new QHBoxLayout;
    QPushButton* purchase = MakeButton("&Purchase...", "1060", this);
    QPushButton* sale = MakeButton("&Sale...", "1062", this);
    m_pSplit = MakeButton("Spli&t...", "1218", this);
    m_pEdit = MakeButton("&Edit...", "1131", this);
    m_pRemove = MakeButton("&Remove...", "1061", this);
    for (QPushButton* b : {purchase, sale, m_pSplit, m_pEdit, m_pRemove})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    auto* notesBox = new QGroupBox(QStringLiteral("Notes"), this);
    auto* notesLayout = new QVBoxLayout(notesBox);
    m_pNotes = new QPlainTextEdit(FromAnsi(symbol.m_strNotes), notesBox);
    m_pNotes->setObjectName(QStringLiteral("1145"));
    notesLayout->addWidget(m_pNotes);
    layout->addWidget(notesBox);

    m_pEdit->setEnabled(false);
    m_pRemove->setEnabled(false);
    connect(purchase, &QPushButton::clicked, this, &CSymPortfolioPage::OnPurchase);
    connect(sale, &QPushButton::clicked, this, &CSymPortfolioPage::OnSale);
    connect(m_pSplit, &QPushButton::clicked, this, &CSymPortfolioPage::OnSplit);
    connect(m_pEdit, &QPushButton::clicked, this, &CSymPortfolioPage::OnEdit);
    connect(m_pRemove, &QPushButton::clicked, this, &CSymPortfolioPage::OnRemove);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, [this] { OnEdit(); });
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this,
            &CSymPortfolioPage::OnSelectionChanged);
    connect(m_pList->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { SortByColumn(section); });
    connect(m_pNotes, &QPlainTextEdit::textChanged, this, [this] { SetModified(); });
    // This comes last because it ends in OnSelectionChanged, which needs the list and both the
    // Edit and Remove buttons.
    FillRows();
}

// The list is a child widget, destroyed by the base class after this body has run, so its column
// widths can still be read.
CSymPortfolioPage::~CSymPortfolioPage()
{
    StoreWidths();
}

// Takes off the 20 pixels the constructor added, with a floor of 10. A stored 80 is shown at 100
// and saved as 80 again; a column dragged down to 25 is saved as 10, not 5.
void CSymPortfolioPage::StoreWidths()
{
    int pos = 0;
    for (const auto& col : m_pProfile->m_columns)
        if (col->m_bShown)
            col->m_nWidth = std::max(10, m_pList->columnWidth(pos++) - 20);
}

// Gives null for a row number outside the list.
CPurchaseLot* CSymPortfolioPage::RowLot(int nRow) const
{
    QTreeWidgetItem* item = m_pList->topLevelItem(nRow);
    return item ? reinterpret_cast<CPurchaseLot*>(item->data(0, kLotRole).value<quintptr>())
                : nullptr;
}

// Rebuilds all rows and keeps the selection by lot address. The addresses are gathered before the
// list is cleared, and are only compared with those of the current lots, never dereferenced.
void CSymPortfolioPage::FillRows()
{
    std::vector<CPurchaseLot*> selected = SelectedLots();
    std::vector<CPurchaseLot*> lots;
    for (int i = 0; i < m_symbol.GetLotCount(); ++i)
        lots.push_back(m_symbol.GetLot(i));
    // A negative sort field keeps the symbol's own lot order. The top bit marks a descending sort,
    // so field 3 descending is passed as 0x80000003. The stable sort leaves lots that compare
    // equal in the symbol's order.
    if (m_pProfile->m_nSortField >= 0) {
        const std::uint32_t sort = static_cast<std::uint32_t>(m_pProfile->m_nSortField) |
                                   (m_pProfile->m_bSortAscending ? 0u : 0x80000000u);
        std::stable_sort(lots.begin(), lots.end(), [&](CPurchaseLot* a, CPurchaseLot* b) {
            return CompareTranches(m_symbol, a, b, sort) < 0;
        });
    }
    const CDisplayFormat fmt = m_ctx.portfolio.DisplayFormat();
    m_pList->clear();
    for (CPurchaseLot* lot : lots) {
        auto* item = new QTreeWidgetItem;
        item->setData(0, kLotRole, QVariant::fromValue(reinterpret_cast<quintptr>(lot)));
        int pos = 0;
        for (const auto& col : m_pProfile->m_columns) {
            if (!col->m_bShown)
                continue;
            item->setText(pos, FromAnsi(TrancheColumnText(m_symbol, *lot, col->m_nFieldId, fmt)));
            item->setTextAlignment(pos, col->m_nAlign == COLUMN_ALIGN_RIGHT
                                            ? Qt::AlignRight | Qt::AlignVCenter
                                            : Qt::AlignLeft | Qt::AlignVCenter);
            ++pos;
        }
        // Qt applies setSelected only to an item that already belongs to a list, so the item is
        // added first.
        m_pList->addTopLevelItem(item);
        if (std::find(selected.begin(), selected.end(), lot) != selected.end())
            item->setSelected(true);
    }
    OnSelectionChanged();
}

std::vector<CPurchaseLot*> CSymPortfolioPage::SelectedLots() const
{
    std::vector<CPurchaseLot*> out;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        if (m_pList->topLevelItem(i)->isSelected())
            out.push_back(RowLot(i));
    return out;
}

void CSymPortfolioPage::OnSelectionChanged()
{
    const std::size_t n = SelectedLots().size();
    m_pEdit->setEnabled(n == 1);
    m_pRemove->setEnabled(n >= 1);
}

// Translates a list column to its field id; a column without a match changes nothing. The field
// already sorted by flips its direction, another one starts ascending. Both values are kept in the
// profile, so the next page opens with the same order.
void CSymPortfolioPage::SortByColumn(int nColumn)
{
    int pos = 0, field = -1;
    for (const auto& col : m_pProfile->m_columns)
        if (col->m_bShown && pos++ == nColumn)
            field = col->m_nFieldId;
    if (field < 0)
        return;
    if (m_pProfile->m_nSortField == field) {
        m_pProfile->m_bSortAscending = !m_pProfile->m_bSortAscending;
    } else {
        m_pProfile->m_nSortField = field;
        m_pProfile->m_bSortAscending = true;
    }
    FillRows();
}

void CSymPortfolioPage::OnPurchase()
{
    if (EnterPurchase(m_ctx.portfolio, m_symbol)) {
        FillRows();
        SetModified();
    }
}

void CSymPortfolioPage::OnSale()
{
    if (EnterSale(m_ctx.portfolio, m_symbol)) {
        FillRows();
        SetModified();
    }
}

void CSymPortfolioPage::OnSplit()
{
    const CSplitOutcome outcome = RunSplitCommand(m_ctx.portfolio, m_symbol);
    if (!outcome.bApplied)
        return;
    // The flag is raised here but not lowered, so a later split that leaves the histories alone
    // does not cancel the file write still due in OnApply.
    if (outcome.bHistoryChanged)
        m_bHistoriesChanged = true;
    FillRows();
    SetModified();
}

void CSymPortfolioPage::OnEdit()
{
    const std::vector<CPurchaseLot*> lots = SelectedLots();
    // A double-click gets here without passing the Edit button and its enabled state, so the count
    // is tested again.
    if (lots.size() != 1)
        return;
    if (EditTranche(m_ctx.portfolio, m_symbol, *lots.front())) {
        FillRows();
        SetModified();
    }
}

void CSymPortfolioPage::OnRemove()
{
    const std::vector<CPurchaseLot*> lots = SelectedLots();
    if (lots.empty())
        return;
    const CSettings* settings = m_ctx.portfolio.pSettings;
    // The question is skipped only when settings exist and turn it off; without settings it is
    // asked.
    if ((!settings || settings->m_bConfirmSymDelete) &&
        m_ctx.Ask("Are you sure you want to delete the selected purchase record(s)?",
                  PromptButtons::YesNo) != PromptAnswer::Yes)
        return;
    // The lots were collected above, so clearing the selection loses none of them. It keeps
    // FillRows from picking up the addresses of removed lots from the old rows.
    m_pList->clearSelection();
    for (CPurchaseLot* lot : lots)
        m_symbol.RemoveLot(lot);
    FillRows();
    SetModified();
}

// Makes the present lots the new point of return, so a later Cancel undoes only lot changes made
// after this Apply. The notes reach the symbol only here, which is why OnCancel has none to
// restore.
bool CSymPortfolioPage::OnApply()
{
    m_saved.DeleteAllLots();
    m_saved.CopyLotsFrom(m_symbol);
    m_symbol.m_strNotes = ToAnsi(m_pNotes->toPlainText());
    m_saved.m_intraday.clear();
    m_saved.m_endOfDay.clear();
    m_saved.CopyHistoryFrom(m_symbol);
    if (m_bHistoriesChanged) {
        CQuotewellDoc& doc = *m_ctx.portfolio.pDoc;
        const std::string intraday =
            MakeFilePath(doc.GetIntradayDirectory(), m_symbol.m_strIntradayFile);
        const std::string eod = MakeFilePath(doc.GetEndOfDayDirectory(), m_symbol.m_strEodFile);
        // An empty path skips its file. Lowering the flag afterwards keeps the next Apply from
        // writing the same histories again.
        if (!intraday.empty())
            doc.WriteHistoryFile(intraday, m_symbol.m_intraday, nullptr, true);
        if (!eod.empty())
            doc.WriteHistoryFile(eod, m_symbol.m_endOfDay, nullptr, true);
        m_bHistoriesChanged = false;
    }
    SetModified(false);
    return true;
}

void CSymPortfolioPage::OnCancel()
{
    m_symbol.DeleteAllLots();
    m_symbol.CopyLotsFrom(m_saved);
    if (m_bHistoriesChanged) {
        m_symbol.m_intraday.clear();
        m_symbol.m_endOfDay.clear();
        m_symbol.CopyHistoryFrom(m_saved);
    }
}

}  // namespace tickora
