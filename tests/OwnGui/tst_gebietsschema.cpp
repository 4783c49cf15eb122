// The program's own application object makes German (Switzerland) the
// system locale, which Qt's file dialog formats its sizes and dates by.
#include "OwnApplication.h"

#include <QFile>
#include <QFileSystemModel>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TstGebietsschema : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void systemLocaleIsSwissGerman()
    {
        // the test runs under LC_ALL=C.UTF-8, as ctest sets it
        const QLocale system = QLocale::system();
        QCOMPARE(system.language(), QLocale::German);
        QCOMPARE(system.territory(), QLocale::Switzerland);
        QCOMPARE(system.toString(QDate(2026, 12, 16), QLocale::ShortFormat), QStringLiteral("16.12.26"));
        // the character set the program started with is kept
        QVERIFY(qEnvironmentVariableIsEmpty("LC_ALL"));
    }

    void fileDialogColumnsAreGerman()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("notiz.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("sechzehn Zeichen");
        file.close();
        QFileSystemModel model;
        const QModelIndex root = model.setRootPath(dir.path());
        QTRY_COMPARE(model.rowCount(root), 1);
        const QModelIndex name = model.index(0, 0, root);
        QTRY_VERIFY(!model.index(0, 3, root).data().toString().isEmpty());
        const QString groesse = model.index(0, 1, root).data().toString();
        const QString datum = model.index(0, 3, root).data().toString();
        QVERIFY2(groesse.startsWith(QStringLiteral("16 ")) && !groesse.contains(QStringLiteral("bytes")),
                 qPrintable(groesse));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d\\d ")).match(datum).hasMatch(),
                 qPrintable(datum));
        QCOMPARE(name.data().toString(), QStringLiteral("notiz.txt"));
    }
};

int main(int argc, char** argv)
{
    TOwnApplication app(argc, argv);
    TstGebietsschema test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gebietsschema.moc"
