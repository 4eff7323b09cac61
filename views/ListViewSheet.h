// View > Properties of a list view: a sheet with the one page "Columns", on which the user
// chooses which of the list's profile columns are shown and in what order (checked and dragged
// in a check list, or moved with Move Up and Move Down), and the four display options every
// list shares: coloured arrows, full-row selection, title tips and grid lines (dotted or
// solid). OK and Apply store the options in the settings and apply them and the columns to the
// list at once; Cancel changes nothing.
#pragma once

#include "controls/PropertySheet.h"

#include <functional>

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace tickora {

class CCheckDragListBox;
class CListViewEx;
class CQuotewellDoc;
struct CSettings;

class CListViewGenPage : public CPropertyPage {
    Q_OBJECT
public:
    // The page edits the list's profile (ColumnsProfile) and the settings; pDoc, when given,
    // is marked modified after a column change and told when only an option changed.
    CListViewGenPage(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc,
                     QWidget* parent = nullptr);

    bool OnApply() override;

    CCheckDragListBox* ColumnList() const { return m_lstColumns; }
    QPushButton* MoveUpButton() const { return m_btnMoveUp; }
    QPushButton* MoveDownButton() const { return m_btnMoveDown; }
    QCheckBox* ColorArrowsBox() const { return m_chkColorArrows; }
    QCheckBox* FullRowBox() const { return m_chkFullRow; }
    QCheckBox* GridLinesBox() const { return m_chkGridLines; }
    QCheckBox* TitleTipsBox() const { return m_chkTitleTips; }
    QRadioButton* DottedButton() const { return m_radDotted; }
    QRadioButton* SolidButton() const { return m_radSolid; }

private:
    void OnInitDialog();
    void UpdateButtons();
    void OnMoveUp();
    void OnMoveDown();
    void OnGridLines();
    void MoveEntry(int nFrom, int nTo);

    CListViewEx& m_view;
    CSettings& m_settings;
    CQuotewellDoc* m_pDoc;
    CCheckDragListBox* m_lstColumns;
    QPushButton* m_btnMoveUp;
    QPushButton* m_btnMoveDown;
    QCheckBox* m_chkColorArrows;
    QCheckBox* m_chkFullRow;
    QCheckBox* m_chkGridLines;
    QCheckBox* m_chkTitleTips;
    QRadioButton* m_radDotted;
    QRadioButton* m_radSolid;
};

class CListViewSheet : public CPropertySheet {
    Q_OBJECT
public:
    CListViewSheet(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc,
                   QWidget* parent = nullptr);
    CListViewGenPage* Page() const { return m_page; }

private:
    CListViewGenPage* m_page;
};

// Opens the sheet for a list through the frame's modal runner (run directly without one).
void RunListViewSheet(CListViewEx& view, CSettings& settings, CQuotewellDoc* pDoc, QWidget* parent,
                      const std::function<int(const std::function<int()>&)>& runModal);

}  // namespace tickora
