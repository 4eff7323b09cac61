// View profiles: named, stored column layouts of a list view (which fields are columns, in
// which order, with which titles, alignments and widths) and the field the list is sorted by.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tickora {

// One row of a default column table; a table ends with a row whose title is null.
struct COLUMN_DEFAULT {
    int nFieldId;
    bool bShown;
    const char* pszTitle;
    int nAlign;  // 0 left, 1 right
    int nWidth;
};

// The 32 default columns of the symbol views, ended by a null-title row.
extern const COLUMN_DEFAULT g_defaultSymbolColumns[];

enum : int {
    COLUMN_ALIGN_LEFT = 0,
    COLUMN_ALIGN_RIGHT = 1
};

class CColumnInfo {
public:
    static constexpr unsigned kSchema = 1;

    int m_nFieldId = 0;  // field id, or a transaction column; the list's sub-item
    bool m_bShown = false;
    std::string m_strTitle;
    int m_nAlign = COLUMN_ALIGN_LEFT;
    int m_nWidth = 0;  // pixels
    int m_nReserved1 = 0;
    int m_nReserved2 = -1;

    void SetFromDefault(const COLUMN_DEFAULT& row);
    void CopyFrom(const CColumnInfo& other) { *this = other; }
};

// The columns of a list view, as a profile sees them. The views implement it over their
// header; a column's sub-item is the field id it shows.
class IColumnList {
public:
    virtual ~IColumnList() = default;
    virtual int GetColumnCount() const = 0;
    // The sub-item of column nPos; 0 when the list cannot tell.
    virtual int GetColumnSubItem(int nPos) const = 0;
    virtual int GetColumnWidth(int nPos) const = 0;
    virtual void InsertColumn(int nPos, const std::string& title, int nAlign, int nWidth,
                              int nSubItem) = 0;
    virtual void DeleteColumn(int nPos) = 0;
};

class CColumnProfile {
public:
    static constexpr unsigned kSchema = 1;

    std::string m_strName;
    std::vector<std::unique_ptr<CColumnInfo>> m_columns;  // display order, shown or not
    std::map<int, int> m_positions;  // field id -> list position of shown columns; not stored
    int m_nSortField = -1;           // -1 = not sorted
    bool m_bSortAscending = true;

    // A new column (all zero) that is not yet in the profile.
    static std::unique_ptr<CColumnInfo> NewColumn();
    // Appends the column; the index of the same object when it is already in the list.
    int AddColumn(std::unique_ptr<CColumnInfo> column);
    void DeleteAllColumns() { m_columns.clear(); }
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    CColumnInfo* GetColumn(int nIndex) const;
    int FindColumnById(int nFieldId) const;
    int FindColumnByTitle(std::string_view title) const;
    int FindColumn(const CColumnInfo* pColumn) const;
    CColumnInfo* SetColumnShown(int nIndex, bool bShown);
    void SwapColumnByTitle(int nIndex, std::string_view title);
    void MergeColumnTable(const COLUMN_DEFAULT* pTable);
    void MergeProfile(const CColumnProfile& other);

    // Operations on a list view.
    void InsertColumns(IColumnList& list);
    void DeleteColumns(IColumnList& list);
    void ReadColumnWidths(const IColumnList& list);
    void RebuildPositionMap(const IColumnList& list);
    static int GetSubItemAt(const IColumnList& list, int nPos);
    int GetColumnPosition(int nFieldId) const;  // -1 when the field is not shown
    // Moves the column shown at list position nFrom to the place of the one shown at nTo.
    void MoveColumn(const IColumnList& list, int nFrom, int nTo);
    // A click on a column's heading: the same field again reverses the order, another field
    // becomes the sort field with the order as it was.
    void ChooseSortField(int nField)
    {
        if (nField == m_nSortField)
            m_bSortAscending = !m_bSortAscending;
        else
            m_nSortField = nField;
    }
};

}  // namespace tickora
