/*
 * Builds exception messages from plain text, from %1-style formats or from string-table entries.
 * Each message is kept both as a QString and as UTF-8, so what() can return a pointer that lives
 * as long as the exception. MessageOf turns any exception_ptr into text for display. Each
 * EOwnKonflikt constructor raises a process-wide atomic flag, which AktualisierenAngefordert reads
 * and clears.
 */
#include "OwnException.h"

#include "OwnResource.h"

#include <atomic>

namespace {
QString ApplyArgs(QString sFormat, const QStringList& arArgs)
{
    // Each argument fills the lowest-numbered remaining placeholder: "%1 of %2" with {"3","7"}
    // gives "3 of 7".
    for (const QString& sArg : arArgs)
        sFormat = sFormat.arg(sArg);
    return sFormat;
}
} // namespace

EOwnException::EOwnException(const QString& sMessage)
{
    SetMessage(sMessage);
}

EOwnException::EOwnException(std::exception_ptr obCause) : m_obCause(obCause)
{
    SetMessage(MessageOf(obCause));
}

EOwnException::EOwnException(const QString& sMessage, std::exception_ptr obCause) : m_obCause(obCause)
{
    SetMessage(sMessage);
}

EOwnException::EOwnException(const QString& sFormat, const QStringList& arArgs, std::exception_ptr obCause)
    : m_obCause(obCause)
{
    SetMessage(ApplyArgs(sFormat, arArgs));
}

EOwnException::EOwnException(int iResourceId, std::exception_ptr obCause) : m_obCause(obCause)
{
    SetMessage(LoadResourceText(iResourceId));
}

EOwnException::EOwnException(int iResourceId, const QStringList& arArgs, std::exception_ptr obCause)
    : m_obCause(obCause)
{
    SetMessage(ApplyArgs(LoadResourceText(iResourceId), arArgs));
}

const char* EOwnException::what() const noexcept
{
    return m_sUtf8.constData();
}

void EOwnException::SetMessage(const QString& sMessage)
{
    m_sMessage = sMessage;
    // what() hands out this buffer's data, so it must change together with m_sMessage.
    m_sUtf8 = sMessage.toUtf8();
}

QString EOwnException::MessageOf(std::exception_ptr obError)
{
    if (!obError)
        return QString();
    try {
        // Rethrowing is the only way to look inside an exception_ptr. EOwnException is caught
        // before std::exception, its base, so its QString message is taken directly.
        std::rethrow_exception(obError);
    } catch (const EOwnException& e) {
        return e.Message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unbekannter Fehler");
    }
}

EOwnListError::EOwnListError(qsizetype iIndex)
    : EOwnException(QStringLiteral("Listenindex außerhalb des gültigen Bereichs (%1)").arg(iIndex))
{
}

namespace {
std::atomic<bool> g_fKonflikt{false};
}

EOwnKonflikt::EOwnKonflikt(const QString& sMessage, TOwnBoBasic* obObjekt, double dGespeichert,
                           bool fGeloescht)
    : EOwnException(sMessage), m_obObjekt(obObjekt), m_dGespeichert(dGespeichert), m_fGeloescht(fGeloescht)
{
    g_fKonflikt = true;
}

EOwnKonflikt::EOwnKonflikt(const QString& sMessage, std::function<void()> fnAktualisiere)
    : EOwnException(sMessage), m_obObjekt(nullptr), m_dGespeichert(0), m_fGeloescht(false),
      m_fnAktualisiere(std::move(fnAktualisiere))
{
    g_fKonflikt = true;
}

bool EOwnKonflikt::AktualisierenAngefordert()
{
    // exchange reads and clears in one atomic step, so several conflicts before one call give a
    // single true, and the following call gives false.
    return g_fKonflikt.exchange(false);
}
