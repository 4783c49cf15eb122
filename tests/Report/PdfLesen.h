#pragma once

#include <QImage>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QXmlStreamReader>

// Reads a written PDF back the way a reader of it would: its words with
// their boxes (pdftotext, in points from the page's top left), its plain
// text, and a page rendered as an image (pdftoppm).
namespace PdfLesen {

struct Wort
{
    QString sText;
    double dX = 0;
    double dY = 0;
    double dXEnde = 0;
    int iSeite = 0;
};

inline QByteArray Lauf(const QString& sProgramm, const QStringList& arArgs)
{
    QProcess p;
    p.start(sProgramm, arArgs);
    p.waitForFinished(120000);
    return p.readAllStandardOutput();
}

inline QList<Wort> Woerter(const QString& sPdf)
{
    QList<Wort> woerter;
    QXmlStreamReader xml(
        Lauf(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), sPdf, QStringLiteral("-")}));
    int seite = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("page"))
            ++seite;
        else if (xml.name() == QLatin1String("word")) {
            Wort w;
            w.dX = xml.attributes().value(QLatin1String("xMin")).toDouble();
            w.dY = xml.attributes().value(QLatin1String("yMin")).toDouble();
            w.dXEnde = xml.attributes().value(QLatin1String("xMax")).toDouble();
            w.iSeite = seite;
            w.sText = xml.readElementText();
            woerter.append(w);
        }
    }
    return woerter;
}

inline QString Text(const QString& sPdf)
{
    return QString::fromUtf8(Lauf(QStringLiteral("pdftotext"), {sPdf, QStringLiteral("-")}));
}

// One field of pdfinfo's report ("Title", "Pages", …).
inline QString Info(const QString& sPdf, const QString& sFeld)
{
    const QString info = QString::fromUtf8(Lauf(QStringLiteral("pdfinfo"), {sPdf}));
    for (const QString& zeile : info.split(QLatin1Char('\n')))
        if (zeile.startsWith(sFeld + QLatin1Char(':')))
            return zeile.mid(sFeld.size() + 1).trimmed();
    return QString();
}

// Page iSeite (1-based) at 96 dpi.
inline QImage Seite(const QString& sPdf, int iSeite)
{
    QTemporaryDir dir;
    const QString ziel = dir.filePath(QStringLiteral("s"));
    Lauf(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("96"), QStringLiteral("-f"),
                                      QString::number(iSeite), QStringLiteral("-l"), QString::number(iSeite),
                                      QStringLiteral("-png"), QStringLiteral("-singlefile"), sPdf, ziel});
    return QImage(ziel + QStringLiteral(".png"));
}

} // namespace PdfLesen
