#pragma once
// QR codes of share links, so that a phone can scan a lesson off the screen. The symbol is made
// by libqrencode (byte mode, error correction level M, the smallest version that holds the text);
// QrCodeItem draws it in a view.
//
//   const gv::QrSymbol s = gv::QrSymbol::Encode("https://genuvo.org/ubung?ZXNzZW4s...");
//   s.version;            // 6 for the link of the lesson "essen" with its nine words
//   s.size;               // modules per side: 17 + 4 * version (41)
//   s.Dark(x, y);         // one module
//   QImage image = s.Render(328);   // square, black on white, with the quiet zone of 4 modules
//
//   // QML: QrCodeItem { text: share.qrText; width: 200; height: 200 }
//
// A text that no QR version holds (more than about 2,300 bytes at level M), or an empty one,
// gives an empty symbol (version 0, size 0) and draws nothing.
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>

namespace gv {

struct QrSymbol {
    int version = 0;
    int size = 0;             // modules per side
    QVector<bool> modules;    // row by row, true = dark

    static constexpr int quietZone = 4; // light modules around the symbol

    static QrSymbol Encode(const QString& text);
    bool IsEmpty() const { return size == 0; }
    bool Dark(int x, int y) const { return x >= 0 && y >= 0 && x < size && y < size && modules[y * size + x]; }
    // The symbol with its quiet zone, scaled to a whole number of pixels per module that fits
    // into `pixels` (at least one), centred in a square image of `pixels` x `pixels`. Null for an
    // empty symbol.
    QImage Render(int pixels) const;
};

class QrCodeItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ Text WRITE SetText NOTIFY textChanged)
    Q_PROPERTY(int version READ Version NOTIFY textChanged)
    Q_PROPERTY(int modules READ Modules NOTIFY textChanged)

public:
    explicit QrCodeItem(QQuickItem* parent = nullptr);

    const QString& Text() const { return text_; }
    void SetText(const QString& text);
    int Version() const { return symbol_.version; }
    int Modules() const { return symbol_.size; }
    const QrSymbol& Symbol() const { return symbol_; }

    void paint(QPainter* painter) override;

signals:
    void textChanged();

private:
    QString text_;
    QrSymbol symbol_;
};

} // namespace gv
