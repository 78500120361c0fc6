/*
 * Tests the Qt drawing layer: the nine-slice split of a picture, CQtRenderer drawing pictures,
 * shapes, clips and text onto an image, and CRenderedPictures keeping pictures within a byte
 * budget. The fixture gives each test a transparent 20 x 20 canvas, a temporary directory for
 * picture files and one CImageCache. Paint builds a fresh renderer over that cache on every call,
 * so whatever the cache decoded or kept carries from one Paint to the next, while the canvas is
 * refilled by hand.
 */
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include "qt_test_support.h"
#include "toolkit/qt/image_cache.h"
#include "toolkit/qt/nine_slice.h"
#include "toolkit/qt/qt_renderer.h"
#include "toolkit/qt/rendered_pictures.h"

namespace viremo::toolkit::qt::testing {
namespace {

TEST(NineSliceTest, CornersKeepTheirSizeEdgesAndCentreStretch) {
    struct Case {
        const char* what;
        Rect target;
        double scale;
        bool hole;
        std::vector<Slice> expected;
    };
    const Rect source{0, 0, 12, 12};
    // Corner insets measured from the left, top, right and bottom edges of the source.
    const Rect corner{4, 4, 4, 4};
    // Rects read left, top, right, bottom, and pieces run row by row from the top left. The 50 x
    // 30 target keeps 4-pixel corners and stretches the middle over 14..46 by 14..26. At scale 2
    // the corners grow to 8 pixels. A 6-pixel target cannot hold two 4-pixel corners, so each
    // shrinks to 3, and the edge and centre pieces, left with no size, are not returned.
    const std::vector<Case> cases = {
        {"stretched", {10, 10, 50, 30}, 1.0, false,
         {{{0, 0, 4, 4}, {10, 10, 14, 14}}, {{4, 0, 8, 4}, {14, 10, 46, 14}}, {{8, 0, 12, 4}, {46, 10, 50, 14}},
          {{0, 4, 4, 8}, {10, 14, 14, 26}}, {{4, 4, 8, 8}, {14, 14, 46, 26}}, {{8, 4, 12, 8}, {46, 14, 50, 26}},
          {{0, 8, 4, 12}, {10, 26, 14, 30}}, {{4, 8, 8, 12}, {14, 26, 46, 30}}, {{8, 8, 12, 12}, {46, 26, 50, 30}}}},
        {"hole leaves the centre out", {0, 0, 20, 20}, 1.0, true,
         {{{0, 0, 4, 4}, {0, 0, 4, 4}}, {{4, 0, 8, 4}, {4, 0, 16, 4}}, {{8, 0, 12, 4}, {16, 0, 20, 4}},
          {{0, 4, 4, 8}, {0, 4, 4, 16}}, {{8, 4, 12, 8}, {16, 4, 20, 16}},
          {{0, 8, 4, 12}, {0, 16, 4, 20}}, {{4, 8, 8, 12}, {4, 16, 16, 20}}, {{8, 8, 12, 12}, {16, 16, 20, 20}}}},
        {"corners doubled at scale 2", {0, 0, 20, 20}, 2.0, false,
         {{{0, 0, 4, 4}, {0, 0, 8, 8}}, {{4, 0, 8, 4}, {8, 0, 12, 8}}, {{8, 0, 12, 4}, {12, 0, 20, 8}},
          {{0, 4, 4, 8}, {0, 8, 8, 12}}, {{4, 4, 8, 8}, {8, 8, 12, 12}}, {{8, 4, 12, 8}, {12, 8, 20, 12}},
          {{0, 8, 4, 12}, {0, 12, 8, 20}}, {{4, 8, 8, 12}, {8, 12, 12, 20}}, {{8, 8, 12, 12}, {12, 12, 20, 20}}}},
        {"too small: corners shrink, edges vanish", {0, 0, 6, 6}, 1.0, false,
         {{{0, 0, 4, 4}, {0, 0, 3, 3}}, {{8, 0, 12, 4}, {3, 0, 6, 3}},
          {{0, 8, 4, 12}, {0, 3, 3, 6}}, {{8, 8, 12, 12}, {3, 3, 6, 6}}}},
    };
    for (const Case& c : cases) {
        std::vector<Slice> slices = NineSlice(source, c.target, corner, c.scale, c.hole);
        // The count is checked first so the loop never indexes past either vector.
        ASSERT_EQ(slices.size(), c.expected.size()) << c.what;
        for (std::size_t i = 0; i < slices.size(); ++i) {
            EXPECT_EQ(slices[i].source, c.expected[i].source) << c.what << " piece " << i;
            EXPECT_EQ(slices[i].target, c.expected[i].target) << c.what << " piece " << i;
        }
    }
}

// Draws on a transparent 20 x 20 canvas.
class RendererTest : public QtHostTest {
protected:
    // Untouched pixels keep alpha 0, which the tests read as nothing drawn; picture files are
    // written into m_dir, so it must exist.
    void SetUp() override {
        QtHostTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        canvas = QImage(20, 20, QImage::Format_ARGB32);
        canvas.fill(Qt::transparent);
    }

    // The painter and renderer live only for this call, so drawing is finished before pixels are
    // read; images outlives them.
    template <typename Draw>
    void Paint(Draw draw, double scale = 1.0) {
        QPainter painter(&canvas);
        CQtRenderer renderer(painter, images, scale);
        draw(renderer);
    }

    std::string File(const char* name) const { return m_dir.filePath(name).toStdString(); }

    // A picture file: left half red, right half blue, one magenta pixel at (0,0).
    std::string TwoColourPng() {
        QImage image(4, 2, QImage::Format_ARGB32);
        image.fill(QColor(255, 0, 0));
        for (int y = 0; y < 2; ++y)
            for (int x = 2; x < 4; ++x) image.setPixelColor(x, y, QColor(0, 0, 255));
        image.setPixelColor(0, 0, QColor(255, 0, 255));
        QString path = m_dir.filePath("two.png");
        EXPECT_TRUE(image.save(path));
        return path.toStdString();
    }

    // Every draw targets the whole canvas, so any source rectangle is stretched over 20 x 20 and
    // covers (10,10).
    ImageDraw Draw(const std::string& path, const char* description) {
        ImageDraw draw;
        draw.image = ParseImageDescription(description);
        draw.path = path;
        draw.target = {0, 0, 20, 20};
        return draw;
    }

    QRgb At(int x, int y) const { return canvas.pixel(x, y); }

    QImage canvas;
    CImageCache images;

private:
    QTemporaryDir m_dir;
};

TEST_F(RendererTest, ImageSourceMaskFadeAndTint) {
    const std::string png = TwoColourPng();
    // Source 2,0,4,2 picks the blue right half, stretched over the whole canvas.
    Paint([&](CQtRenderer& r) { r.DrawImage(Draw(png, "file='two.png' source='2,0,4,2'")); });
    EXPECT_EQ(At(10, 10), qRgba(0, 0, 255, 255));

    canvas.fill(Qt::transparent);
    // Source 0,0,1,1 is the single magenta pixel, and the mask names that colour, so the stretched
    // result is fully clear.
    Paint([&](CQtRenderer& r) { r.DrawImage(Draw(png, "file='two.png' source='0,0,1,1' mask='#FFFF00FF'")); });
    EXPECT_EQ(qAlpha(At(10, 10)), 0);

    canvas.fill(Qt::transparent);
    // A fade of 128 halves the alpha but leaves the colour blue.
    Paint([&](CQtRenderer& r) { r.DrawImage(Draw(png, "file='two.png' source='2,0,4,2' fade='128'")); });
    EXPECT_NEAR(qAlpha(At(10, 10)), 128, 2);
    EXPECT_NEAR(qBlue(At(10, 10)), 255, 2);

    canvas.fill(Qt::transparent);
    ImageDraw tinted = Draw(png, "file='two.png' source='2,0,4,2'");
    // A tint at full level replaces the blue outright: the pixel is pure green, not a mix.
    tinted.tinted = true;
    tinted.tint = 0xFF00FF00;
    tinted.level = 255;
    Paint([&](CQtRenderer& r) { r.DrawImage(tinted); });
    EXPECT_EQ(At(10, 10), qRgba(0, 255, 0, 255));

    // Each file and each masked copy decoded once.
    EXPECT_EQ(images.Size(), 2u);
}

// A key's light: a nine-patch picture drawn in a new colour and level at
// every tick keeps its cut shape (a clear corner pixel stays clear).
TEST_F(RendererTest, TintedNinePatchTakesEachNewColourInItsShape) {
    // White 6 x 6 with its corner pixel inside the 2-pixel corner, so (0,0) stays clear at any
    // target size.
    QImage light(6, 6, QImage::Format_ARGB32);
    light.fill(QColor(255, 255, 255));
    light.setPixelColor(0, 0, Qt::transparent);
    const QString path = QDir(QDir::tempPath()).filePath("viremo-renderer-light.png");
    ASSERT_TRUE(light.save(path));
    ImageDraw draw = Draw(path.toStdString(), "file='light.png' corner='2,2,2,2'");
    draw.tinted = true;
    const struct {
        Color tint;
        int level;
        QRgb centre;
    } ticks[] = {{0xFFFF0000, 255, qRgba(255, 0, 0, 255)}, {0xFF00FF00, 255, qRgba(0, 255, 0, 255)},
                 {0xFF0000FF, 0, qRgba(0, 0, 0, 0)}};
    // Only tint and level change between ticks on the same draw; level 0 leaves the centre fully
    // clear.
    for (const auto& tick : ticks) {
        canvas.fill(Qt::transparent);
        draw.tint = tick.tint;
        draw.level = tick.level;
        Paint([&](CQtRenderer& r) { r.DrawImage(draw); });
        EXPECT_EQ(At(10, 10), tick.centre) << std::hex << tick.tint;
        EXPECT_EQ(qAlpha(At(0, 0)), 0) << std::hex << tick.tint;
    }
    canvas.fill(Qt::transparent);
    draw.tint = 0xFFFFFF00;
    draw.level = 128;
    Paint([&](CQtRenderer& r) { r.DrawImage(draw); });
    // Yellow at level 128 gives about half alpha with full red and no blue, read back
    // unpremultiplied from the ARGB32 canvas.
    EXPECT_NEAR(qAlpha(At(10, 10)), 128, 2);
    EXPECT_NEAR(qRed(At(10, 10)), 255, 2);
    EXPECT_EQ(qBlue(At(10, 10)), 0);
    QFile::remove(path);
}

// The lights of one paint share a scratch picture: a small key tinted
// after a wide one shows its own shape only, nothing left of the wide one.
TEST_F(RendererTest, ALightAfterALargerOneCoversOnlyItsOwnKey) {
    // Both keys use the same picture. The tint replaces both of its colours, so wide comes out all
    // red and small all blue.
    const std::string png = TwoColourPng();
    ImageDraw wide = Draw(png, "file='two.png'"), small = Draw(png, "file='two.png'");
    wide.tinted = small.tinted = true;
    wide.target = {0, 0, 20, 10};
    wide.tint = 0xFFFF0000;
    // 4 x 4 at 0,12: (4,14) and (2,16) lie just past its right and bottom edges and must stay
    // clear, with nothing of the wide red there.
    small.target = {0, 12, 4, 16};
    small.tint = 0xFF0000FF;
    Paint([&](CQtRenderer& r) {
        r.DrawImage(wide);
        r.DrawImage(small);
    });
    EXPECT_EQ(At(10, 5), qRgba(255, 0, 0, 255));
    EXPECT_EQ(At(2, 14), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(At(4, 14)), 0);
    EXPECT_EQ(qAlpha(At(2, 16)), 0);
}

// The pictures the renderer keeps at the size shown are made again when
// what they were made for changes: the size, the window's scale, the file
// (read again after the cache is cleared, as a new skin is). Each step
// draws on a cleared canvas with the same cache.
TEST_F(RendererTest, RenderedPicturesFollowSizeScaleAndFile) {
    // White, its top-left 2 x 2 corner clear.
    QImage light(6, 6, QImage::Format_ARGB32);
    light.fill(QColor(255, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) light.setPixelColor(x, y, Qt::transparent);
    const std::string path = File("corner.png");
    ASSERT_TRUE(light.save(QString::fromStdString(path)));
    ImageDraw draw = Draw(path, "file='corner.png' corner='2,2,2,2'");
    const QRgb white = qRgba(255, 255, 255, 255), clear = qRgba(0, 0, 0, 0);
    // At 10 x 10 the probe (15,15) is outside the target, and returning to 20 x 20 must show white
    // there again. At scale 1, (2,2) is just past the clear 2 x 2 corner and takes the blue tint.
    // At scale 2 the corner doubles to 4 x 4 and covers (2,2), tinted or not.
    const struct Step {
        const char* what;
        Rect target;
        double scale;
        bool tinted;
        Point point;
        QRgb expected;
    } steps[] = {
        {"at 20 x 20", {0, 0, 20, 20}, 1.0, false, {15, 15}, white},
        {"at 10 x 10", {0, 0, 10, 10}, 1.0, false, {15, 15}, clear},
        {"at 20 x 20 again", {0, 0, 20, 20}, 1.0, false, {15, 15}, white},
        {"tinted at 10 x 10", {0, 0, 10, 10}, 1.0, true, {15, 15}, clear},
        {"corner at scale 1", {0, 0, 20, 20}, 1.0, true, {2, 2}, qRgba(0, 0, 255, 255)},
        {"corner doubled at scale 2", {0, 0, 20, 20}, 2.0, true, {2, 2}, clear},
        {"untinted at scale 2", {0, 0, 20, 20}, 2.0, false, {2, 2}, clear},
    };
    // The tint is set once; the steps switch only the tinted flag, target and scale.
    draw.tint = 0xFF0000FF;
    for (const Step& step : steps) {
        canvas.fill(Qt::transparent);
        draw.target = step.target;
        draw.tinted = step.tinted;
        Paint([&](CQtRenderer& r) { r.DrawImage(draw); }, step.scale);
        EXPECT_EQ(At(step.point.x, step.point.y), step.expected) << step.what;
    }

    // A new skin: the file changes and the cache is emptied.
    light.fill(QColor(255, 0, 0));
    ASSERT_TRUE(light.save(QString::fromStdString(path)));
    // The rewritten file has no clear corner, so red at (2,2) at scale 2, where the earlier
    // picture was clear, shows it was read again after Clear.
    images.Clear();
    canvas.fill(Qt::transparent);
    draw.tinted = false;
    Paint([&](CQtRenderer& r) { r.DrawImage(draw); }, 2.0);
    EXPECT_EQ(At(2, 2), qRgba(255, 0, 0, 255));
}

// A stretched picture too large for the budget is drawn all the same,
// straight into the window, and not kept.
TEST_F(RendererTest, PictureTooLargeToKeepIsDrawnStraight) {
    // One byte short of a 20 x 20 picture at 4 bytes per pixel, so the stretched picture cannot
    // fit the budget.
    CImageCache small(20 * 20 * 4 - 1);
    const std::string png = TwoColourPng();
    {
        QPainter painter(&canvas);
        CQtRenderer renderer(painter, small);
        renderer.DrawImage(Draw(png, "file='two.png' source='2,0,4,2'"));
    }
    EXPECT_EQ(At(10, 10), qRgba(0, 0, 255, 255));
    EXPECT_EQ(small.Rendered().Count(), 0u);
}

// The least recently drawn pictures go first when the budget is spent.
TEST(RenderedPicturesTest, KeepsTheMostRecentlyUsedWithinItsBudget) {
    const QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);  // 64 bytes
    // Room for exactly three 64-byte pictures. Reading key 1 leaves 2 as the least recently used,
    // so keeping 4 drops 2.
    CRenderedPictures kept(3 * 64);
    const auto key = [](qint64 n) { return RenderedKey{n, {}}; };
    for (qint64 n = 1; n <= 3; ++n) kept.Keep(key(n), picture);
    EXPECT_FALSE(kept.Find(key(1)).isNull());  // 1 is now the most recent
    kept.Keep(key(4), picture);
    EXPECT_TRUE(kept.Find(key(2)).isNull()) << "the least recently used went";
    for (qint64 n : {1, 3, 4}) EXPECT_FALSE(kept.Find(key(n)).isNull()) << n;
    EXPECT_EQ(kept.Bytes(), 3u * 64);

    // 20 x 20 x 4 = 1600 bytes exceeds the 192-byte budget, so it is not kept and nothing is
    // evicted for it: the count stays 3.
    kept.Keep(key(5), QImage(20, 20, QImage::Format_ARGB32_Premultiplied));
    EXPECT_TRUE(kept.Find(key(5)).isNull()) << "larger than the whole budget";
    EXPECT_EQ(kept.Count(), 3u);
}

TEST_F(RendererTest, SvgPicturesAndUnreadableFiles) {
    QTemporaryDir dir;
    // Drawn at the size shown, not scaled up from its own: the edge between
    // its halves stays sharp.
    QFile halves(dir.filePath("halves.svg"));
    ASSERT_TRUE(halves.open(QIODevice::WriteOnly));
    // 8 x 8 with red over x 0..4 and green over 4..8. At 20 pixels wide the border falls between x
    // 9 and 10, and both of those must be pure colour.
    halves.write("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
                 "<rect width='4' height='8' fill='#ff0000'/><rect x='4' width='4' height='8' fill='#00ff00'/></svg>");
    halves.close();
    Paint([&](CQtRenderer& r) { r.DrawImage(Draw(halves.fileName().toStdString(), "file='halves.svg'")); });
    EXPECT_EQ(At(9, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(At(10, 10), qRgba(0, 255, 0, 255));

    canvas.fill(Qt::transparent);
    // A file that does not exist leaves the canvas clear.
    Paint([&](CQtRenderer& r) { r.DrawImage(Draw(dir.filePath("missing.png").toStdString(), "missing.png")); });
    EXPECT_EQ(qAlpha(At(10, 10)), 0);
}

TEST_F(RendererTest, ShapesStayInsideTheirRectangles) {
    // A 2-pixel border drawn inside 2..18: x 2 and x 17 are painted, while x 4 inside and x 18
    // outside stay clear.
    Paint([](CQtRenderer& r) { r.DrawRect({2, 2, 18, 18}, 2, 0xFFFF0000); });
    EXPECT_EQ(At(2, 10), qRgba(255, 0, 0, 255));
    EXPECT_EQ(At(17, 17), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(At(4, 10)), 0);
    EXPECT_EQ(qAlpha(At(18, 10)), 0);

    canvas.fill(Qt::transparent);
    // Corner radius 12 on both axes; (0,0) lies outside the rounded corner.
    Paint([](CQtRenderer& r) { r.FillRoundRect({0, 0, 20, 20}, {12, 12}, 0xFF0000FF); });
    EXPECT_EQ(qAlpha(At(0, 0)), 0);  // the corner is cut off
    EXPECT_EQ(At(10, 10), qRgba(0, 0, 255, 255));

    // A quarter clockwise from the positive x axis: the lower right quadrant.
    canvas.fill(Qt::transparent);
    Paint([](CQtRenderer& r) { r.FillPie({0, 0, 20, 20}, 0, 90, 0xFF00FF00); });
    EXPECT_EQ(At(14, 14), qRgba(0, 255, 0, 255));
    EXPECT_EQ(qAlpha(At(14, 5)), 0);
    EXPECT_EQ(qAlpha(At(5, 14)), 0);

    canvas.fill(Qt::transparent);
    Paint([](CQtRenderer& r) {
        // Nested clips intersect: 0..10 and 5..20 leave 5..10, so only x 7 of the three probes is
        // white. The pops undo the clips in reverse order.
        r.PushClip({0, 0, 10, 20});
        r.PushClip({5, 0, 20, 20});
        r.FillEllipse({0, 0, 20, 20}, 0xFFFFFFFF);
        r.PopClip();
        r.PopClip();
    });
    EXPECT_EQ(At(7, 10), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(At(3, 10)), 0);
    EXPECT_EQ(qAlpha(At(12, 10)), 0);
}

TEST_F(RendererTest, TextKeepsAlignmentColourAndEllipsis) {
    // A wider canvas so the halves x < 60 and x >= 60 tell right alignment from left.
    canvas = QImage(120, 20, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    TextStyle style;
    style.font = {"DejaVu Sans", 12};
    style.color = 0xFFFF0000;
    style.format = kTextRight | kTextVCenter | kTextSingleLine;
    Paint([&](CQtRenderer& r) { r.DrawText({0, 0, 120, 20}, "abc", style); });
    int leftInk = 0, rightInk = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x) {
            if (qAlpha(At(x, y)) == 0) continue;
            // Antialiased edge pixels are mixed with the background, so only red above green is
            // required of them.
            EXPECT_GT(qRed(At(x, y)), qGreen(At(x, y)));
            (x < 60 ? leftInk : rightInk)++;
        }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 0);

    // A text longer than its box ends in an ellipsis instead of being cut.
    canvas.fill(Qt::transparent);
    style.format = kTextLeft | kTextVCenter | kTextSingleLine | kTextEndEllipsis;
    const std::string longText = "a text that is much longer than the box";
    Paint([&](CQtRenderer& r) { r.DrawText({0, 0, 60, 20}, longText, style); });
    CQtTextMeasurer measurer;
    // The full text would overflow 60 while an ellipsis fits, so ink ending between 40 and 60
    // means the text was shortened to fit.
    EXPECT_GT(measurer.MeasureText(longText, style.font, style.format, 0).cx, 60);
    EXPECT_LE(measurer.MeasureText("...", style.font, style.format, 0).cx, 60);
    int lastInk = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            if (qAlpha(At(x, y))) lastInk = std::max(lastInk, x);
    EXPECT_LT(lastInk, 60);
    EXPECT_GT(lastInk, 40);
}

}  // namespace
}  // namespace viremo::toolkit::qt::testing
