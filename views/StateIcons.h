// The symbol list's row images: nine 16 x 16 images drawn once, and each image combined with
// each tick overlay, so painting a row only picks a finished pixmap.
#pragma once

#include <QPixmap>

#include <array>

namespace tickora {

enum RowImage : int {
    ROWIMG_NOCHANGE = 0,
    ROWIMG_FAILED = 1,
    ROWIMG_UP = 2,
    ROWIMG_DOWN = 3,
    ROWIMG_ALERT = 4,
    ROWIMG_BUSY = 5,
    ROWIMG_TICKUP = 6,    // overlay 1
    ROWIMG_TICKDOWN = 7,  // overlay 2
    ROWIMG_CASH = 8,
    ROWIMG_COUNT = 9,
};

enum RowOverlay : int {
    OVERLAY_NONE = 0,
    OVERLAY_TICKUP = 1,
    OVERLAY_TICKDOWN = 2
};

class CStateIcons {
public:
    // Draws the images when there are none yet, then the up and down arrows coloured or plain.
    void Load(bool bColorIcons);
    bool IsLoaded() const { return m_loaded; }
    bool ColorIcons() const { return m_bColor; }

    // The image with its overlay; a null pixmap for an index out of range.
    const QPixmap& Get(int nImage, int nOverlay) const;
    const QPixmap& Image(int nImage) const;

private:
    void Compose();

    bool m_loaded = false;
    bool m_bColor = true;
    std::array<QPixmap, ROWIMG_COUNT> m_images;
    std::array<std::array<QPixmap, 3>, ROWIMG_COUNT> m_composed;
};

}  // namespace tickora
