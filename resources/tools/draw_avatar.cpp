// Draws the program's default profile picture (a neutral silhouette) as a
// 400 x 400 PNG. Run at build time so that the repository holds no binary.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_avatar <output.png>\n");
        return 2;
    }
    QImage image(400, 400, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);

        QLinearGradient background(0, 0, 0, 400);
        background.setColorAt(0.0, QColor(0xC9, 0xD6, 0xE3));
        background.setColorAt(1.0, QColor(0x9F, 0xB3, 0xC8));
        p.fillRect(image.rect(), background);

        const QColor figure(0xF4, 0xF6, 0xF8);
        p.setPen(Qt::NoPen);
        p.setBrush(figure);
        // head
        p.drawEllipse(QPointF(200, 150), 72, 78);
        // shoulders and chest, cut off by the picture's lower edge
        QPainterPath body;
        body.moveTo(60, 400);
        body.cubicTo(60, 300, 120, 250, 200, 250);
        body.cubicTo(280, 250, 340, 300, 340, 400);
        body.closeSubpath();
        p.drawPath(body);
    }
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "draw_avatar: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
