/*
 * Decodes skin pictures into premultiplied ARGB and keeps each one in a single map, keyed by path
 * alone, by path plus mask, or by path plus drawn size. A file that fails to load is stored as a
 * null image, so it is not read again. A masked copy is built from the plain entry, so its first
 * use can add two entries. References handed out stay valid until Clear, because unordered_map
 * never moves its elements on insert.
 */
#include "toolkit/qt/image_cache.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "toolkit/paint_manager.h"

namespace viremo::toolkit::qt {

// The extension is compared without regard to case, so "A.SVG" counts. A path shorter than four
// characters is never an SVG.
bool IsSvgFile(const std::string& path) {
    if (path.size() < 4) return false;
    return std::equal(path.end() - 4, path.end(), ".svg", [](char c, char lower) {
        return std::tolower(static_cast<unsigned char>(c)) == lower;
    });
}

// An empty name comes back empty and an absolute path is returned unchanged. Anything else is
// joined onto the resource path.
std::string SkinFilePath(const std::string& file) {
    const std::filesystem::path path(file);
    if (file.empty() || path.is_absolute()) return file;
    return (CPaintManagerUI::GetResourcePath() / path).string();
}

// A function-local static, built on the first call and shared by every caller.
CImageCache& SharedImageCache() {
    static CImageCache cache;
    return cache;
}

void CImageCache::Clear() {
    m_images.clear();
    m_rendered.Clear();
}

const QImage& CImageCache::Get(const std::string& path, Color mask) {
    // Mask 0 means no mask, so the plain path is the key.
    if (mask == 0) {
        if (auto found = m_images.find(path); found != m_images.end()) return found->second;
        return m_images.emplace(path, Load(path)).first->second;
    }
    // The newline keeps mask keys apart from plain paths. For example, "a.png" with mask 255 is
    // stored as "a.png\n255".
    std::string key = path + "\n" + std::to_string(mask);
    auto found = m_images.find(key);
    if (found != m_images.end()) return found->second;
    // This fills or reuses the plain entry first. Its reference survives the emplace below.
    QImage image = ApplyMask(Get(path), mask);
    return m_images.emplace(std::move(key), std::move(image)).first->second;
}

const QImage& CImageCache::GetAtSize(const std::string& path, QSize size) {
    // The "@" keeps size keys apart from mask keys: "a.svg" at 32 by 32 becomes "a.svg\n@32x32".
    std::string key = path + "\n@" + std::to_string(size.width()) + "x" + std::to_string(size.height());
    auto found = m_images.find(key);
    if (found != m_images.end()) return found->second;
    return m_images.emplace(std::move(key), Load(path, size)).first->second;
}

QImage CImageCache::Load(const std::string& path, QSize size) const {
    const QString file = QString::fromStdString(path);
    if (IsSvgFile(path)) {
        QSvgRenderer svg(file);
        if (!svg.isValid()) return {};
        // An empty size means the SVG's own default size. If that is empty too, the result is a
        // null image.
        if (size.isEmpty()) size = svg.defaultSize();
        if (size.isEmpty()) return {};
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    }
    QImage image(file);
    if (image.isNull()) return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage ApplyMask(const QImage& image, Color mask) {
    if (image.isNull()) return {};
    // The image is converted to non-premultiplied first, so colour channels are compared without
    // being scaled by alpha. A match becomes fully transparent zero.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = mask & 0x00FFFFFF;
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < result.width(); ++x) {
            if ((line[x] & 0x00FFFFFF) == key) line[x] = 0;
        }
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace viremo::toolkit::qt
