// A balloon tip: a small window on the tooltip colours that shows one or more lines of plain
// text near a point of the screen without taking the focus (the charts' data tips). All
// bubbles share one font and its line height, made by the first bubble created.
#pragma once

#include <QStringList>
#include <QWidget>

namespace tickora {

class CBubble : public QWidget {
    Q_OBJECT
public:
    enum Alignment {
        AlignLeft = 0,
        AlignRight = 2,
        AlignCentre = 6
    };
    // The thin border, in device-independent pixels; the bubble's margins are multiples of it.
    static constexpr int kBorder = 1;

    // The owner only ties the bubble's lifetime to its own; the bubble is a window of its own.
    explicit CBubble(QWidget* owner = nullptr);

    // Makes the shared font when it does not exist yet. The bubble starts hidden.
    bool Create();
    bool IsCreated() const { return m_bCreated; }
    void DestroyWindow();
    // The height of a one-line bubble.
    static int GetMinHeight();
    // The size of the shared font when this bubble is the one that makes it: negative values
    // give the character cell's height, positive ones the character's (points). -8 by default.
    void SetPointSize(int nPointSize) { m_nPointSize = nPointSize; }
    void SetAlignment(int nAlignment) { m_nAlignment = nAlignment; }
    int GetAlignment() const { return m_nAlignment; }

    // Shows text ("\n" between lines) at the screen point (x, y), kept on the screen; a
    // negative x centres the bubble on the column -x.
    void Show(int x, int y, const QString& text);
    void Hide() { hide(); }

    // The text's lines; the window's size follows them.
    void SetText(const QString& text);
    const QStringList& GetLines() const { return m_lines; }
    static int GetLineHeight();
    static const QFont& GetSharedFont();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static void MakeSharedFont(int nPointSize);

    int m_nPointSize = -8;
    bool m_bCreated = false;
    int m_nAlignment = AlignCentre;
    QStringList m_lines;
};

}  // namespace tickora
