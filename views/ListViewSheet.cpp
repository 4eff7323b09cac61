/*
 * Builds and runs the page that edits a list's columns and display options. The constructor copies
 * the settings and the profile into the widgets, and later edits live in those widgets alone: the
 * handlers only keep the buttons in step and mark the page modified. OnApply then compares each
 * widget with the stored value and passes on just the differences. List entries are tied to
 * profile columns by their title text, so the pending column order is simply the order of the
 * entries.
 */
#include "views/ListViewSheet.h"

#include "controls/CheckDragListBox.h"
#include "model/ColumnProfile.h"
#include "model/Hints.h"
#include "model/QuotewellDoc.h"
#include "model/Settings.h"
#include "platform/Codec.h"
#include "views/ListViewEx.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tickora {

namespace {

// Hands the same pointer back, so a widget can be named inside a member initialiser; 1037 becomes
// the object name "1037".
template <class T>
T* Named(T* w, int id)
{
    w->setObjectName(QString::number(id));
    return w;
}

}  // namespace

// The widgets are created without a parent; installing the layouts on the page and the group box
// reparents them, which gives them their owner.
CListViewGenPage::CListViewGenPage(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc,
                                   QWidget* parent)
    : CPropertyPage(QStringLiteral("Columns"), parent),
      m_view(view),
      m_settings(settings),
      m_pDoc(pDoc),
      m_lstColumns(Named(new CCheckDragListBox, 1037)),
      m_btnMoveUp(Named(new QPushButton(QStringLiteral("Move &Up")), 1066)),
      m_btnMoveDown(Named(new QPushButton(QStringLiteral("Move &Down")), 1067)),
      m_chkColorArrows(Named(new QCheckBox(QStringLiteral("&Color arrows")), 1058)),
      m_chkFullRow(Named(new QCheckBox(QStringLiteral("&Full row select")), 1090)),
      m_chkGridLines(Named(new QCheckBox(QStringLiteral("&Grid lines")), 1237)),
      m_chkTitleTips(Named(new QCheckBox(QStringLiteral("&TitleTips")), 1260)),
      m_radDotted(Named(new QRadioButton(QStringLiteral("D&otted lines")), 1277)),
      m_radSolid(Named(new QRadioButton(QStringLiteral("&Solid lines")), 1278))
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_btnMoveUp);
    buttons->addWidget(m_btnMoveDown);
    buttons->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addWidget(m_lstColumns, 1);
    columns->addLayout(buttons);

    auto* options = new QGroupBox(QStringLiteral("Options"));
    auto* grid = new QGridLayout(options);
    grid->addWidget(m_chkColorArrows, 0, 0);
    grid->addWidget(m_chkFullRow, 1, 0);
    grid->addWidget(m_chkTitleTips, 2, 0);
    grid->addWidget(m_chkGridLines, 0, 1);
    grid->addWidget(m_radDotted, 1, 1);
    grid->addWidget(m_radSolid, 2, 1);
    // The group is exclusive: checking one button clears the other, so OnApply needs to look at
    // m_radSolid alone.
    auto* group = new QButtonGroup(this);
    group->addButton(m_radDotted, 0);
    group->addButton(m_radSolid, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(options);

    // Filled before the signals are connected, otherwise item changes made while filling would
    // already mark the page modified.
    OnInitDialog();

    connect(m_lstColumns, &QListWidget::currentRowChanged, this, [this] { UpdateButtons(); });
    connect(m_lstColumns, &QListWidget::itemChanged, this, [this] { SetModified(); });
    connect(m_lstColumns, &CCheckDragListBox::itemMoved, this, [this] {
        UpdateButtons();
        SetModified();
    });
    connect(m_btnMoveUp, &QPushButton::clicked, this, [this] { OnMoveUp(); });
    connect(m_btnMoveDown, &QPushButton::clicked, this, [this] { OnMoveDown(); });
    connect(m_chkGridLines, &QCheckBox::clicked, this, [this] { OnGridLines(); });
    // clicked is raised by the user's action and not by setChecked, so setting these buttons from
    // code leaves the modified state alone.
    for (QAbstractButton* b :
         {static_cast<QAbstractButton*>(m_chkColorArrows),
          static_cast<QAbstractButton*>(m_chkFullRow),
          static_cast<QAbstractButton*>(m_chkTitleTips), static_cast<QAbstractButton*>(m_radDotted),
          static_cast<QAbstractButton*>(m_radSolid)})
        connect(b, &QAbstractButton::clicked, this, [this] { SetModified(); });
}

// Meant to run once, from the constructor: the list is not cleared first, so a second call would
// add the entries again.
void CListViewGenPage::OnInitDialog()
{
    m_btnMoveUp->setEnabled(false);
    m_btnMoveDown->setEnabled(false);
    if (const CColumnProfile* prof = m_view.ColumnsProfile()) {
        for (const auto& col : prof->m_columns)
            m_lstColumns->AddItem(FromAnsi(col->m_strTitle),
                                  col->m_bShown ? Qt::Checked : Qt::Unchecked);
    }
    m_chkColorArrows->setChecked(m_settings.m_bViewColorIcons);
    m_chkFullRow->setChecked(m_settings.m_bViewFullRow);
    m_chkTitleTips->setChecked(m_settings.m_bViewDataTips);
    // Grid value 0 clears the box but still preselects dotted, so turning the grid on has a style
    // ready; 2 ticks the box and selects solid.
    m_chkGridLines->setChecked(m_settings.m_nViewGrid != 0);
    (m_settings.m_nViewGrid == 2 ? m_radSolid : m_radDotted)->setChecked(true);
    m_radDotted->setEnabled(m_chkGridLines->isChecked());
    m_radSolid->setEnabled(m_chkGridLines->isChecked());
    // The symbol column cannot be hidden.
    if (m_view.IsFirstColumnFixed() && m_lstColumns->count() > 0)
        m_lstColumns->Enable(0, false);
}

void CListViewGenPage::UpdateButtons()
{
    // The first entry never moves, and nothing moves above it.
    const int s = m_lstColumns->currentRow();
    // With four entries, row 1 can only go down, row 3 only up, and row 2 both ways. Without a
    // current row s is -1 and both buttons are off.
    const int last = m_lstColumns->count() - 1;
    m_btnMoveUp->setEnabled(s > 1);
    m_btnMoveDown->setEnabled(s > 0 && s < last);
}

// Checks no range, so callers must. takeItem passes ownership to this method and insertItem gives
// it back; the check state travels with the item. nTo counts after the removal: moving 1 to 2 in A
// B C D gives A C D, then A C B D. Selecting nTo lets repeated clicks carry the same entry on.
void CListViewGenPage::MoveEntry(int nFrom, int nTo)
{
    QListWidgetItem* item = m_lstColumns->takeItem(nFrom);
    m_lstColumns->insertItem(nTo, item);
    m_lstColumns->setCurrentRow(nTo);
    UpdateButtons();
    SetModified();
}

void CListViewGenPage::OnMoveUp()
{
    const int s = m_lstColumns->currentRow();
    if (s > 1)
        MoveEntry(s, s - 1);
}

void CListViewGenPage::OnMoveDown()
{
    const int s = m_lstColumns->currentRow();
    if (s > 0 && s < m_lstColumns->count() - 1)
        MoveEntry(s, s + 1);
}

// The disabled radio buttons keep their choice, so switching the grid off and on again brings back
// the same style.
void CListViewGenPage::OnGridLines()
{
    const bool on = m_chkGridLines->isChecked();
    m_radDotted->setEnabled(on);
    m_radSolid->setEnabled(on);
    SetModified();
}

bool CListViewGenPage::OnApply()
{
    bool optionChanged = false;
    if (m_chkColorArrows->isChecked() != m_settings.m_bViewColorIcons) {
        // Stored before the view is told, because OnColorIconsChanged receives no value.
        m_settings.m_bViewColorIcons = m_chkColorArrows->isChecked();
        m_view.OnColorIconsChanged();
        optionChanged = true;
    }
    if (m_chkFullRow->isChecked() != m_settings.m_bViewFullRow) {
        m_settings.m_bViewFullRow = m_chkFullRow->isChecked();
        m_view.SetFullRowSel(m_settings.m_bViewFullRow);
        optionChanged = true;
    }
    // No grid gives 0, dotted 0 + 1 = 1, solid 1 + 1 = 2. With the box off the style drops out, so
    // it cannot count as a change.
    const int style = m_radSolid->isChecked() ? 1 : 0;
    const int grid = m_chkGridLines->isChecked() ? style + 1 : 0;
    if (grid != m_settings.m_nViewGrid) {
        m_settings.m_nViewGrid = grid;
        m_view.ApplyGridSetting(grid);
        optionChanged = true;
    }
    if (m_chkTitleTips->isChecked() != m_settings.m_bViewDataTips) {
        m_settings.m_bViewDataTips = m_chkTitleTips->isChecked();
        m_view.SetTitleTips(m_settings.m_bViewDataTips);
        optionChanged = true;
    }

    CColumnProfile* prof = m_view.ColumnsProfile();
    bool columnsChanged = false;
    if (prof) {
        // A move shows up as a title that differs at some position, a ticked or cleared box as a
        // differing shown flag; the first difference ends the search.
        const int n = std::min(m_lstColumns->count(), prof->GetColumnCount());
        for (int i = 0; i < n && !columnsChanged; ++i) {
            const CColumnInfo* col = prof->GetColumn(i);
            const bool shown = m_lstColumns->GetCheck(i) == Qt::Checked;
            columnsChanged =
                ToAnsi(m_lstColumns->item(i)->text()) != col->m_strTitle || shown != col->m_bShown;
        }
    }
    if (columnsChanged) {
        // Each entry's column comes to the entry's place, with its width and the rest kept.
        for (int i = 0; i < m_lstColumns->count() && i < prof->GetColumnCount(); ++i) {
            prof->SwapColumnByTitle(i, ToAnsi(m_lstColumns->item(i)->text()));
            // Addresses the column by position, so it must follow the swap that brings the entry's
            // column to place i.
            prof->SetColumnShown(i, m_lstColumns->GetCheck(i) == Qt::Checked);
        }
        m_view.ApplyColumnProfile();
        if (m_pDoc)
            m_pDoc->SetModifiedFlag();
    } else if (optionChanged && m_pDoc) {
        // Reached only when the columns stayed as they were; options belong to the settings, so
        // the document is not marked modified for them.
        m_pDoc->UpdateAllViews(nullptr, HINT_SYMBOL_STATE);
    }
    SetModified(false);
    return true;
}

CListViewSheet::CListViewSheet(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc,
                               QWidget* parent)
    : CPropertySheet(QStringLiteral("View Properties"), parent),
      m_page(new CListViewGenPage(view, settings, pDoc))
{
    AddPage(m_page);
}

// The sheet lives on this stack frame and run refers to it, so runModal must call run before it
// returns and not keep it. The result is dropped because OnApply has already stored the changes.
void RunListViewSheet(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc, QWidget* parent,
                      const std::function<int(const std::function<int()>&)>& runModal)
{
    CListViewSheet sheet(view, settings, pDoc, parent);
    const auto run = [&sheet] { return sheet.exec(); };
    if (runModal)
        runModal(run);
    else
        run();
}

}  // namespace tickora
