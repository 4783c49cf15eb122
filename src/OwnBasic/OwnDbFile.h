#pragma once

#include "OwnDbEngine.h"

struct sqlite3;
struct sqlite3_stmt;

// The encrypted database files (SQLCipher). Keyed with the installation's
// password, rollback journal (never WAL: shared memory does not work on
// network folders), a short busy timeout. A lock another program holds
// while the file is opened brings up the owner's retry question.
class TOwnDbFileEngine : public TOwnDbEngine
{
public:
    // Opens (or, with fCreate, creates) the file. A missing file that may
    // not be created, a wrong password or a file that is not a database
    // raise EOwnDbError naming the file, which is left untouched.
    TOwnDbFileEngine(TOwnDbConnection& obOwner, const QString& sPath, const QString& sKey, bool fCreate,
                     int iBusyTimeoutMs);
    ~TOwnDbFileEngine() override;

    sqlite3* Handle() const { return m_obDb; }

    std::unique_ptr<TOwnDbEngineStatement> Prepare(const QString& sSql,
                                                   TOwnDbEngineStatus& obStatus) override;
    qint64 LastInsertId() override;
    int Changes() const override;
    bool TableExists(const QString& sTable, const QString& sSchema) override;
    bool IndexExists(const QString& sIndex, const QString& sSchema) override;
    QList<TOwnDbColumnInfo> GetColumns(const QString& sTable, const QString& sSchema) override;
    TOwnDbAttachState AttachState(const QString& sPath, const QString& sSchema) override;
    // Made under a temporary name with its table and renamed into place.
    void CreateAttachment(const QString& sPath, const QString& sSchema, const QString& sKey,
                          const std::function<void(TOwnDbConnection&, const QString&)>& fnAnlegen,
                          const std::function<bool()>& fnFrei) override;
    QString AttachmentName(const QString& sPath, const QString& sSchema) const override;
    bool IsSchemaAttached(const QString& sSchema) override;
    // A file that exists is attached with its derived key from the key
    // cache, so only its first attachment pays for the derivation. The
    // attached file proves its key before anything is written. A missing
    // file is never created.
    void Attach(const QString& sPath, const QString& sSchema, const QString& sKey) override;
    TOwnDbEngineStatus Detach(const QString& sSchema) override;
    // BEGIN IMMEDIATE: the write lock is taken at once, so a locked file is
    // noticed before anything is written.
    TOwnDbEngineStatus Begin() override;
    TOwnDbEngineStatus Commit() override;
    void Rollback() override;
    QString LastMessage(int iCode) const override;

private:
    TOwnDbEngineStatus Run(const char* sSql);

    sqlite3* m_obDb = nullptr;
};
