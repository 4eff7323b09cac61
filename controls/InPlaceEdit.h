// The edit box laid over one list cell. It takes the cell's text, grows to the right while the
// user types (never past the list's client area), and ends exactly once: Return commits,
// Escape cancels, and losing the focus commits. The end is reported by endLabelEdit, after
// which the editor deletes itself; its creator keeps at most a guarded pointer.
#pragma once

#include <QLineEdit>
#include <QPointer>

namespace tickora {

class CInPlaceEdit : public QLineEdit {
    Q_OBJECT
public:
    // The object name the editor carries, standing for its control id.
    static constexpr int kControlId = 1200;

    // parent: the list's client widget (the viewport), which bounds the editor's growth.
    // The row, the sub-item of the edited column and the row's item data come back in
    // endLabelEdit unchanged.
    CInPlaceEdit(int iItem, int iSubItem, void* lParam, const QString& strInitText,
                 QWidget* parent);
    ~CInPlaceEdit() override;

    // The widget that takes the focus on Return and Escape (the list); the parent when unset.
    void SetFocusTarget(QWidget* pTarget) { m_focusTarget = pTarget; }

    // Ends the edit as a focus loss does (commit), or as Escape does; nothing once ended.
    void EndEdit(bool bCancelled = false);
    bool IsEnded() const { return m_bEnded; }

    int Item() const { return m_iItem; }
    int SubItem() const { return m_iSubItem; }

signals:
    // The end of the edit; text is the typed text, bCancelled set when Escape ended it.
    void endLabelEdit(int iItem, int iSubItem, void* lParam, const QString& text, bool bCancelled);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void GrowToText();

    int m_iItem;
    int m_iSubItem;
    void* m_lParam;
    QString m_strInitText;
    bool m_bESC = false;
    bool m_bEnded = false;
    QPointer<QWidget> m_focusTarget;
};

}  // namespace tickora
