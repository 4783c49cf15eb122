/*
 * A QLabel that shows a person's picture and edits the person's attachment list directly. Start
 * remembers the person and its current picture. LoadFile and LoadClipboard read an image and pass
 * it to Attach, which puts it in place of any existing profile-picture attachment through
 * Entferne; Loeschen takes the picture attachment away. Every change sets m_fGeaendert, and
 * Verwerfen uses that flag, the remembered picture and m_arGeloescht to undo the changes of the
 * showing. Start must come first: without a person the loads return false and Loeschen does
 * nothing.
 */
#include "DlgPersonProfilBild.h"

#include "KwAnhangManager.h"
#include "KwBoPerson.h"
#include "KwDataAccessor.h"
#include "KwHelper.h"
#include "KwHelperGui.h"
#include "OwnClock.h"
#include "OwnUserPrompt.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

TDlgPersonProfilBild::TDlgPersonProfilBild(QWidget* obParent) : QLabel(obParent)
{
    setObjectName(QStringLiteral("m_ImgProfilBild"));
    setFixedSize(120, 120);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Foto"));
    setContextMenuPolicy(Qt::CustomContextMenu);
    TKwHelperGui::SetPanelRound(this);
    m_PopProfilBild = new QMenu(this);
    // The context menu is the only way to reach delete and clipboard load; a left click, Space or
    // Enter opens the file chooser instead.
    m_PopProfilBild->addAction(QStringLiteral("Foto löschen"), this, &TDlgPersonProfilBild::Loeschen);
    m_PopProfilBild->addAction(QStringLiteral("Foto aus Zwischenablage laden"), this,
                               [this] { LoadClipboard(); });
    // The position arrives in widget coordinates and popup needs screen coordinates, hence
    // mapToGlobal.
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_PopProfilBild->popup(mapToGlobal(pos)); });
}

void TDlgPersonProfilBild::Start(TKwBoPerson* boPerson)
{
    m_BoPerson = boPerson;
    m_fGeaendert = false;
    m_arGeloescht.clear();
    // This snapshot is what Verwerfen writes back. With no person it is a null image, which Show
    // turns into the avatar.
    m_obBildVorher = boPerson ? boPerson->GetProfilBild() : QImage();
    Show(m_obBildVorher);
}

void TDlgPersonProfilBild::Show(const QImage& obBild)
{
    const QImage bild = obBild.isNull() ? TKwBoPerson::GetAvatar() : obBild;
    // The picture is scaled to the box's fixed 120x120 while keeping its aspect ratio, so a
    // 400x300 image becomes 120x90.
    setPixmap(QPixmap::fromImage(bild.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    TKwHelperGui::SetPanelRound(this);
}

void TDlgPersonProfilBild::Verwerfen()
{
    if (!m_fGeaendert || !m_BoPerson)
        return;
    TKwBoAnhangMetaListe& liste = m_BoPerson->GetAnhangListe();
    // The new attachments are collected first so the list is not changed while it is being walked.
    QList<TKwBoAnhangMeta*> neue;
    // Every attachment still marked new is dropped and freed, not only pictures.
    for (TKwBoAnhangMeta* meta : liste)
        if (meta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu)
            neue.append(meta);
    for (TKwBoAnhangMeta* meta : neue) {
        liste.Take(meta);
        delete meta;
    }
    // Attachments that Entferne marked deleted go back to stored.
    for (TKwBoAnhangMeta* meta : std::as_const(m_arGeloescht))
        meta->SetDbStatus(TOwnBoBasic::kDbStatusGespeichert);
    m_BoPerson->SetProfilBild(m_obBildVorher);
    m_fGeaendert = false;
    m_arGeloescht.clear();
}

void TDlgPersonProfilBild::Entferne(TKwBoAnhangMeta* obMeta)
{
    // A new attachment was never stored, so it is removed and freed at once. A stored one is only
    // marked, and it is remembered for Verwerfen. An attachment that is already marked deleted is
    // left alone.
    if (obMeta->GetDbStatus() == TOwnBoBasic::kDbStatusNeu) {
        m_BoPerson->GetAnhangListe().Take(obMeta);
        delete obMeta;
    } else if (obMeta->IsDbStatusNotDelete()) {
        obMeta->SetDbStatus(TOwnBoBasic::kDbStatusGeloescht);
        m_arGeloescht.append(obMeta);
    }
}

void TDlgPersonProfilBild::Attach(const QString& sPfad, const QImage& obBild)
{
    TKwBoAnhangMetaListe& liste = m_BoPerson->GetAnhangListe();
    // The person keeps at most one profile-picture attachment, so the existing one is removed
    // before the new one is added.
    if (TKwBoAnhangMeta* alt = liste.GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild))
        Entferne(alt);
    auto* meta = new TKwBoAnhangMeta;
    TKwAnhangManager::GetInstance().CreateNewAnhangMeta(sPfad, meta, TKwBoAnhangMeta::kDokumentTypProfilBild);
    liste.Add(meta);
    m_BoPerson->SetProfilBild(obBild);
    Show(obBild);
    m_fGeaendert = true;
}

bool TDlgPersonProfilBild::LoadFile(const QString& sPfad)
{
    // A rejected file returns false here without any message from this method.
    if (!m_BoPerson ||
        !TKwAnhangManager::GetInstance().IsAnhangOk(sPfad, TKwDataAccessor::GetInstance().GetEinstellungen()))
        return false;
    // The reader is kept so that its errorString can explain a failed read.
    QImageReader reader(sPfad);
    const QImage bild = reader.read();
    if (bild.isNull()) {
        TOwnUserPrompt::Error(QStringLiteral("Die Datei \"%1\" enthält kein lesbares Bild (%2).")
                                  .arg(QDir::toNativeSeparators(sPfad), reader.errorString()));
        return false;
    }
    Attach(sPfad, bild);
    return true;
}

bool TDlgPersonProfilBild::LoadClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!m_BoPerson || !data || !data->hasImage())
        return false;
    const QImage bild = qvariant_cast<QImage>(data->imageData());
    if (bild.isNull())
        return false;
    // The name comes from the current time to the second, under the application's temp path.
    const QString pfad = TKwHelper::GetApplTempPfad() + QStringLiteral("Printscreen-") +
                         TOwnClock::Now().toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss")) +
                         QStringLiteral(".jpg");
    // The temp folder may not exist yet, and save would fail without it.
    QDir().mkpath(TKwHelper::GetApplTempPfad());
    // The file holds the picture as it came, a bitmap, whatever its name says.
    if (!bild.save(pfad, "BMP")) {
        TOwnUserPrompt::Error(
            QStringLiteral("Das Bild aus der Zwischenablage konnte nicht nach \"%1\" geschrieben werden.")
                .arg(QDir::toNativeSeparators(pfad)));
        return false;
    }
    Attach(pfad, bild);
    return true;
}

void TDlgPersonProfilBild::Loeschen()
{
    if (!m_BoPerson)
        return;
    TKwBoAnhangMeta* meta =
        m_BoPerson->GetAnhangListe().GetObjectWithDokumentTyp(TKwBoAnhangMeta::kDokumentTypProfilBild);
    // Nothing happens without a picture attachment, or when it is already marked deleted.
    if (!meta || !meta->IsDbStatusNotDelete())
        return;
    TKwHelper::LoadProfilBildAvatar(m_BoPerson);
    // The picture the helper leaves on the person is what gets shown.
    Show(m_BoPerson->GetProfilBild());
    Entferne(meta);
    m_fGeaendert = true;
}

void TDlgPersonProfilBild::ChooseFile()
{
    const QString pfad =
        QFileDialog::getOpenFileName(this, QStringLiteral("Foto wählen"), QDir::homePath(),
                                     QStringLiteral("Bilder (*.jpg *.jpeg *.png *.bmp *.gif)"));
    // An empty path means the chooser was cancelled.
    if (!pfad.isEmpty())
        LoadFile(pfad);
}

void TDlgPersonProfilBild::mouseReleaseEvent(QMouseEvent* event)
{
    // Other buttons go to QLabel. The right click reaches the menu through
    // customContextMenuRequested.
    if (event->button() == Qt::LeftButton) {
        ChooseFile();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TDlgPersonProfilBild::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // These keys act like a left click, because the box takes keyboard focus.
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ChooseFile();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
