/*
 * Tests the attachment manager: its size check against the configured maximum, its size lookup for
 * missing files, dangling links, folders, links and files above 4 GiB, opening a file no program
 * can show, filling a new attachment meta record from a file, kilobyte text and icon index by
 * extension. Tests that touch files build a TTestEnv to hold them and a TTestPrompt that records
 * every prompt shown. They then compare the manager's return value with the recorded prompts'
 * kind, buttons and text. Large files come from MakeFile, which only sets a length.
 */
#include "KwAnhangManager.h"
#include "KwBoAnhangMeta.h"
#include "KwDataAccessor.h"
#include "OwnDateiAnzeige.h"
#include "TestEnv.h"
#include "TestPrompt.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace OwnDateTime;

namespace {
// Expected error text whenever the path is not a readable regular file; notAFile checks it is the
// only prompt shown.
const QString kNichtZugreifbar = QStringLiteral(
    "Auf die Datei kann nicht zugegriffen werden. Entweder ist sie soeben gelöscht worden oder ein anderes "
    "Programm blockiert sie!");

// Builds the expected size error text; both numbers are passed already grouped with ’, e.g.
// "6’000" and "6’001", as the manager is expected to format them.
QString ZuGrossText(const QString& sMaximum, const QString& sAktuell)
{
    return QStringLiteral(
               "Die Datei ist grösser als die vom Administrator zugelassene maximale Dateigrösse!\r\n\r\n"
               "Maximale Grösse: %1 Bytes\r\n\r\nAktuelle Grösse: %2 Bytes")
        .arg(sMaximum, sAktuell);
}

// A file of the given length; the content is a hole, so even huge files cost
// no disk space where the file system supports it.
QString MakeFile(const TTestEnv& env, const QString& sRelative, qint64 iSize)
{
    // Creates the file empty first, so that resize below only has to extend it to the wanted
    // length.
    env.WriteFile(sRelative, QByteArray());
    const QString path = env.FilePath(sRelative);
    QFile file(path);
    // An empty result means the length could not be set; callers check it, and sizeAbove4GiB skips
    // on it.
    if (!file.resize(iSize))
        return QString();
    return path;
}
} // namespace

class TstKwAnhangManager : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row pairs a maximum with a file size: a size equal to the maximum passes and one byte
    // more fails; the rows expect a default maximum of 2000000.
    void sizeLimit_data()
    {
        QTest::addColumn<qint64>("maximum"); // 0: the default setting
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("message"); // empty: accepted silently
        QTest::newRow("empty file") << qint64(0) << qint64(0) << QString();
        QTest::newRow("default maximum exactly") << qint64(0) << qint64(2000000) << QString();
        QTest::newRow("default, 2.5 MB")
            << qint64(0) << qint64(2500000)
            << ZuGrossText(QStringLiteral("2’000’000"), QStringLiteral("2’500’000"));
        QTest::newRow("set maximum exactly") << qint64(6000) << qint64(6000) << QString();
        QTest::newRow("set maximum + 1")
            << qint64(6000) << qint64(6001) << ZuGrossText(QStringLiteral("6’000"), QStringLiteral("6’001"));
        QTest::newRow("below thousand")
            << qint64(500) << qint64(501) << ZuGrossText(QStringLiteral("500"), QStringLiteral("501"));
    }
    void sizeLimit()
    {
        QFETCH(qint64, maximum);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        TTestEnv env;
        TTestPrompt prompt;
        // Only a positive maximum is written to the settings, so rows with 0 test the default.
        if (maximum > 0)
            TKwDataAccessor::GetInstance().GetEinstellungen().SetAnhangMaxFileSize(maximum);
        const QString path = MakeFile(env, QStringLiteral("anhang.pdf"), size);
        QVERIFY(!path.isEmpty());

        // IsAnhangOk must return true exactly when the row expects no message.
        QCOMPARE(TKwAnhangManager::GetInstance().IsAnhangOk(
                     path, TKwDataAccessor::GetInstance().GetEinstellungen()),
                 message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(prompt.Shown().isEmpty());
        } else {
            // A rejected size gives exactly one prompt, an error with only an Ok button.
            QCOMPARE(prompt.Shown().size(), 1);
            QCOMPARE(prompt.Shown()[0].eKind, TOwnPromptKind::Error);
            QCOMPARE(prompt.Shown()[0].eButtons, TOwnPromptButtons::Ok);
            QCOMPARE(prompt.Shown()[0].sText, message);
        }
    }

    void notAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("dangling link") << QStringLiteral("dangling");
        QTest::newRow("folder") << QStringLiteral("folder");
    }
    void notAFile()
    {
        QFETCH(QString, kind);
        TTestEnv env;
        TTestPrompt prompt;
        const QString path = env.FilePath(QStringLiteral("weg.docx"));
        // For "missing" nothing is created at the path; "dangling" points a link at a file that
        // does not exist; "folder" makes a directory with the file's name.
        if (kind == QStringLiteral("dangling"))
            QVERIFY(QFile::link(env.FilePath(QStringLiteral("gibt-es-nicht.docx")), path));
        else if (kind == QStringLiteral("folder"))
            QVERIFY(QDir().mkpath(path));

        // All three cases must report -1, and IsAnhangOk must reject them.
        QCOMPARE(TKwAnhangManager::GetFileSize(path), qint64(-1));
        QVERIFY(!TKwAnhangManager::GetInstance().IsAnhangOk(
            path, TKwDataAccessor::GetInstance().GetEinstellungen()));
        // Only the access message, not also a size message for size -1.
        QCOMPARE(prompt.Shown().size(), 1);
        QCOMPARE(prompt.Shown()[0].eKind, TOwnPromptKind::Error);
        QCOMPARE(prompt.Shown()[0].sText, kNichtZugreifbar);
    }

    void linksAreFollowed()
    {
        TTestEnv env;
        TTestPrompt prompt;
        // The maximum of 6000 lies below the target's 7000 bytes, so the check can only fail if
        // the link is followed to its target.
        TKwDataAccessor::GetInstance().GetEinstellungen().SetAnhangMaxFileSize(6000);
        const QString target = MakeFile(env, QStringLiteral("gross.pdf"), 7000);
        const QString link = env.FilePath(QStringLiteral("verweis.pdf"));
        QVERIFY(QFile::link(target, link));
        // The size comes from the 7000-byte target, not from the link itself.
        QCOMPARE(TKwAnhangManager::GetFileSize(link), qint64(7000));
        QVERIFY(!TKwAnhangManager::GetInstance().IsAnhangOk(
            link, TKwDataAccessor::GetInstance().GetEinstellungen()));
        QCOMPARE(prompt.LastText(), ZuGrossText(QStringLiteral("6’000"), QStringLiteral("7’000")));
    }

    void sizeAbove4GiB()
    {
        TTestEnv env;
        TTestPrompt prompt;
        // 2^32 + 1 = 4294967297, one past what 32 bits can count, so a size cut to 32 bits would
        // read as 1 and pass the check.
        const qint64 size = (qint64(1) << 32) + 1;
        const QString path = MakeFile(env, QStringLiteral("riesig.bin"), size);
        // File systems without support for such a length make MakeFile fail; the test is then
        // skipped instead of failing.
        if (path.isEmpty())
            QSKIP("the temporary folder cannot hold a 4 GiB file");
        QCOMPARE(TKwAnhangManager::GetFileSize(path), qint64(4294967297));
        QVERIFY(!TKwAnhangManager::GetInstance().IsAnhangOk(
            path, TKwDataAccessor::GetInstance().GetEinstellungen()));
        QCOMPARE(prompt.LastText(),
                 ZuGrossText(QStringLiteral("2’000’000"), QStringLiteral("4’294’967’297")));
        // 4294967297 / 1000 rounds down to 4294967, grouped as "4’294’967 KB".
        QCOMPARE(TKwAnhangManager::FormatFileSizeToString(size), QStringLiteral("4’294’967 KB"));
    }

    // An attachment that no program can show: the user is told where the
    // file lies and may keep a copy, instead of nothing happening at all.
    void oeffnenOhneProgramm()
    {
        TTestEnv env;
        const QString path = MakeFile(env, QStringLiteral("Unterlagen/Scan.xyz"), 10);
        const QString oeffner = env.FilePath(QStringLiteral("oeffner"));
        // The opener script always exits with code 3, so every attempt to show the file fails.
        env.WriteFile(QStringLiteral("oeffner"), "#!/bin/sh\nexit 3\n");
        QVERIFY(QFile::setPermissions(oeffner, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        TOwnDateiAnzeige anzeige(oeffner);
        // Installs this display for the manager; it is reset below after the prompt arrives, so
        // later tests do not use the script.
        TOwnDateiAnzeige::Set(&anzeige);
        TTestPrompt prompt;
        // The path the prompt answers with when asked where to save a copy.
        prompt.sSpeichernUnter = env.FilePath(QStringLiteral("Kopie.xyz"));
        TKwBoAnhangMeta meta;
        TKwAnhangManager::GetInstance().CreateNewAnhangMeta(path, &meta, TKwBoAnhangMeta::kDokumentTypAnhang);

        // OpenAnhang returns the original file's path at once, before the opener has finished.
        QCOMPARE(TKwAnhangManager::GetInstance().OpenAnhang(TKwDataAccessor::GetInstance(), &meta), path);

        // The prompt only appears after the script has exited, so the test waits up to 30 seconds
        // for it.
        QTRY_COMPARE_WITH_TIMEOUT(prompt.Shown().size(), 1, 30000);
        TOwnDateiAnzeige::Set(nullptr);
        QCOMPARE(
            prompt.LastText(),
            QStringLiteral("Es ist kein Programm zum Anzeigen dieser Datei eingerichtet. Die Datei liegt "
                           "hier:\n%1\n\nMit \"Speichern unter…\" legen Sie eine Kopie an einem Ort Ihrer "
                           "Wahl ab.")
                .arg(QDir::toNativeSeparators(path)));
        // The copy must hold the same 10 bytes as the original.
        QCOMPARE(QFileInfo(env.FilePath(QStringLiteral("Kopie.xyz"))).size(), 10);
    }

    void createNewAnhangMeta()
    {
        TTestEnv env;
        // Folder and file names contain a space and an umlaut, so the meta record must keep them
        // as they are.
        const QString path = MakeFile(env, QStringLiteral("Unterlagen März/Bericht 2026.pdf"), 1500);
        QVERIFY(!path.isEmpty());
        const QDateTime modified(QDate(2025, 11, 3), QTime(14, 25, 36));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // The inner block closes the file before the meta record reads its modification time.
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }

        TKwBoAnhangMeta meta;
        TKwAnhangManager::GetInstance().CreateNewAnhangMeta(path, &meta,
                                                            TKwBoAnhangMeta::kDokumentTypProfilBild);
        QCOMPARE(meta.GetDateiname(), QStringLiteral("Bericht 2026.pdf"));
        QCOMPARE(meta.GetDateigroesse(), 1500);
        QCOMPARE(ToDateTime(meta.GetDateidatum()), modified);
        // The folder is kept with a trailing slash, so folder plus file name gives the full path
        // again.
        QCOMPARE(meta.GetTempPfadOriginal(), env.FilePath(QStringLiteral("Unterlagen März/")));
        QCOMPARE(meta.GetDokumentTyp(), qint32(TKwBoAnhangMeta::kDokumentTypProfilBild));
        // The original file is where the content comes from when it is stored.
        QVERIFY(QFile::exists(meta.GetTempPfadOriginal() + meta.GetDateiname()));
        QCOMPARE(meta.GetDbStatus(), qint32(TOwnBoBasic::kDbStatusNeu));

        // A missing file has no age; GetFileAge reports kNotSet for it.
        QCOMPARE(TKwAnhangManager::GetFileAge(env.FilePath(QStringLiteral("fehlt.pdf"))), kNotSet);
    }

    void fileSizeText_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("text");
        // Rows expect bytes divided by 1000 and rounded down, but never below 1 KB: 0 and 1999
        // give "1 KB", 2000 gives "2 KB", 999999 gives "999 KB".
        QTest::newRow("0") << qint64(0) << QStringLiteral("1 KB");
        QTest::newRow("1000") << qint64(1000) << QStringLiteral("1 KB");
        QTest::newRow("1999") << qint64(1999) << QStringLiteral("1 KB");
        QTest::newRow("2000") << qint64(2000) << QStringLiteral("2 KB");
        QTest::newRow("999999") << qint64(999999) << QStringLiteral("999 KB");
        QTest::newRow("1234567") << qint64(1234567) << QStringLiteral("1’234 KB");
        QTest::newRow("50 GB") << qint64(50000000000) << QStringLiteral("50’000’000 KB");
    }
    void fileSizeText()
    {
        QFETCH(qint64, size);
        QFETCH(QString, text);
        QCOMPARE(TKwAnhangManager::FormatFileSizeToString(size), text);
    }

    void iconIndex_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("index");
        // A list's position is its icon index; position 0 stays empty because 0 means no known
        // extension, and the loop below starts at 1.
        const QList<QStringList> kinds{
            {},
            {".doc", ".docx", ".docm", ".dotx", ".dotm", ".rtf", ".wps"},
            {".xls", ".xlsx", ".xlsm"},
            {".ppt", ".pptx", ".pptm", ".potx", ".potm", ".pot", ".ppsx", ".pps"},
            {".msg"},
            {".pdf", ".xps"},
            {".jpg", ".jpge", ".png", ".tif", ".gif", ".bmp", ".heic", ".heif"},
            {".txt", ".cvs"},
        };
        for (int index = 1; index < kinds.size(); ++index) {
            for (const QString& ext : kinds[index]) {
                const QString name = QStringLiteral("datei") + ext;
                // Each row is named after its file name, e.g. "datei.pdf".
                QTest::newRow(name.toUtf8().constData()) << name << index;
            }
        }
        // Extensions are matched regardless of case.
        QTest::newRow("capital PDF") << QStringLiteral("BERICHT.PDF") << 5;
        QTest::newRow("mixed case") << QStringLiteral("Brief.DocX") << 1;
        // Only the spellings listed above count, so ".jpeg" and ".csv" expect 0.
        QTest::newRow(".jpeg") << QStringLiteral("foto.jpeg") << 0;
        QTest::newRow(".csv") << QStringLiteral("liste.csv") << 0;
        QTest::newRow("no full stop") << QStringLiteral("Notizen") << 0;
        QTest::newRow("full stop at end") << QStringLiteral("Notizen.") << 0;
        // Only the text after the last full stop counts, so "bericht.pdf.txt" is a text file.
        QTest::newRow("last full stop counts") << QStringLiteral("bericht.pdf.txt") << 7;
        // The extension must match a listed one in full; "pngx" is not "png".
        QTest::newRow("extension contains a known one") << QStringLiteral("bild.pngx") << 0;
        QTest::newRow("unknown") << QStringLiteral("archiv.zip") << 0;
        // Full stops in folder names are ignored; only the file name's own extension is used.
        QTest::newRow("full stop only in folder") << QStringLiteral("/home/a.pdf/Notizen") << 0;
        QTest::newRow("with folder") << QStringLiteral("/home/a.b/mail.msg") << 4;
    }
    void iconIndex()
    {
        QFETCH(QString, name);
        QFETCH(int, index);
        QCOMPARE(TKwAnhangManager::GetExtensionIconIndex(name), index);
    }
};

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TstKwAnhangManager)
#include "tst_kwanhangmanager.moc"
