/*
 * Turns a text into a square of QR modules and draws it, as an image or as a Qt Quick item. Encode
 * builds the module grid; Render and paint then scale it by whole pixels and centre it with its
 * white margin. An empty symbol, from empty or too long text, draws nothing.
 */
#include "qrcode.h"

#include <QPainter>
#include <QQuickWindow>

#include <qrencode.h>

#include <algorithm>
#include <cmath>

namespace gv {

QrSymbol QrSymbol::Encode(const QString& text)
{
    QrSymbol symbol;
    const QByteArray bytes = text.toUtf8();
    if (bytes.isEmpty())
        return symbol;
    // Version 0 lets the library pick the smallest symbol that fits; level M can restore about 15
    // % damage.
    QRcode* code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return symbol; // too long for any version, or out of memory
    symbol.version = code->version;
    symbol.size = code->width;
    symbol.modules.resize(qsizetype(code->width) * code->width);
    // The lowest bit of a libqrencode module byte is its colour, 1 for dark; the others describe
    // its role.
    for (int i = 0; i < code->width * code->width; ++i)
        symbol.modules[i] = (code->data[i] & 1) != 0;
    QRcode_free(code);
    return symbol;
}

QImage QrSymbol::Render(int pixels) const
{
    if (IsEmpty() || pixels <= 0)
        return {};
    const int total = size + 2 * quietZone;
    // At 100 pixels and a total of 33 modules the scale is 3 and the symbol covers 99. A request
    // below 33 still gets 1 pixel per module, so the image grows to 33.
    const int scale = std::max(1, pixels / total);
    const int side = std::max(pixels, total * scale);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int offset = (side - total * scale) / 2 + quietZone * scale;
    QPainter p(&image);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (Dark(x, y))
                p.fillRect(offset + x * scale, offset + y * scale, scale, scale, Qt::black);
    return image;
}

QrCodeItem::QrCodeItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
    setOpaquePainting(false);
}

void QrCodeItem::SetText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    symbol_ = QrSymbol::Encode(text);
    emit textChanged();
    update();
}

void QrCodeItem::paint(QPainter* painter)
{
    if (symbol_.IsEmpty())
        return;
    const qreal side = std::min(width(), height());
    const int total = symbol_.size + 2 * QrSymbol::quietZone;
    // Whole device pixels per module keep the edges sharp for the camera.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A side of 100 at ratio 1.5 with 33 modules gives 4 device pixels (150 / 33, rounded down),
    // about 2.67 item units.
    const qreal module = std::max(1.0, std::floor(side * dpr / total)) / dpr;
    const qreal drawn = module * total;
    const qreal x0 = (width() - drawn) / 2 + QrSymbol::quietZone * module;
    const qreal y0 = (height() - drawn) / 2 + QrSymbol::quietZone * module;
    painter->fillRect(QRectF((width() - drawn) / 2, (height() - drawn) / 2, drawn, drawn), Qt::white);
    for (int y = 0; y < symbol_.size; ++y)
        for (int x = 0; x < symbol_.size; ++x)
            if (symbol_.Dark(x, y))
                painter->fillRect(QRectF(x0 + x * module, y0 + y * module, module, module), Qt::black);
}

} // namespace gv
