#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>

// The program's own exception. It may carry the exception that caused it;
// the cause stays alive as long as this exception does.
class EOwnException : public std::exception
{
public:
    explicit EOwnException(const QString& sMessage);
    explicit EOwnException(std::exception_ptr obCause);
    EOwnException(const QString& sMessage, std::exception_ptr obCause);
    // Message from a %1-style format with its arguments.
    EOwnException(const QString& sFormat, const QStringList& arArgs, std::exception_ptr obCause = nullptr);
    // Message from the string table.
    explicit EOwnException(int iResourceId, std::exception_ptr obCause = nullptr);
    EOwnException(int iResourceId, const QStringList& arArgs, std::exception_ptr obCause = nullptr);

    const char* what() const noexcept override;
    QString Message() const { return m_sMessage; }
    std::exception_ptr GetCause() const { return m_obCause; }

    // The message of any exception, for the places that show errors.
    static QString MessageOf(std::exception_ptr obError);

private:
    void SetMessage(const QString& sMessage);

    QString m_sMessage;
    QByteArray m_sUtf8;
    std::exception_ptr m_obCause;
};

// A list index outside the valid range: a programming error, as the platform's
// list-index error.
class EOwnListError : public EOwnException
{
public:
    explicit EOwnListError(qsizetype iIndex);
};

class TOwnBoBasic;

// A row changed or deleted by another workstation since it was loaded: the
// save changed nothing. The message is the one the user sees; Aktualisiere
// makes the object take the row's present state mark, so that saving again
// (after the user has seen the message) writes over it knowingly.
class EOwnKonflikt : public EOwnException
{
public:
    EOwnKonflikt(const QString& sMessage, TOwnBoBasic* obObjekt, double dGespeichert, bool fGeloescht);
    // For what is stored as more than one row (the settings): fnAktualisiere
    // makes it take the present state of the rows met.
    EOwnKonflikt(const QString& sMessage, std::function<void()> fnAktualisiere);

    bool IsGeloescht() const { return m_fGeloescht; }
    void Aktualisiere() const;

    // Whether a conflict was met since the last call: the lists are then
    // loaded again once the action that met it has ended.
    static bool AktualisierenAngefordert();

private:
    TOwnBoBasic* m_obObjekt;
    double m_dGespeichert;
    bool m_fGeloescht;
    std::function<void()> m_fnAktualisiere;
};
