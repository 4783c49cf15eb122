#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

// The application's resources: a string table addressed by numeric id and
// custom resources addressed by type name ("IMG", "TXT") and numeric id. The
// application links them in as Qt resources under ":/res/".

// The string with that id; empty when there is none.
QString LoadResourceText(int iId);

// Whether a custom resource exists.
bool HasCustomResource(int iId, const QString& sType);

// The whole custom resource; raises EOwnException when it is missing.
QByteArray LoadCustomResource(int iId, const QString& sType);

// Appends the whole resource to the stream, copying in blocks of 1 MiB.
void CopyResourceToStream(int iId, const QString& sType, QIODevice& obStream);

// Clears the list, then adds the text with id iBase + each integer in order.
// A missing text is skipped when fSkipMissing is true and ends the filling
// otherwise.
void FillStringsFromResource(QStringList& obListe, int iBase, const QList<int>& arIds, bool fSkipMissing);

// The text with every occurrence of each of the given characters removed.
QString RemoveChars(const QString& sText, const QString& sChars);
