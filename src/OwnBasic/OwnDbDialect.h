#pragma once

#include <QByteArrayView>
#include <QCollator>
#include <QString>

// Where the two engines speak differently. The adapters write one SQL text
// in the file engine's words; the server engine passes it through here:
//   ?n                        -> $n (the server's parameter marks)
//   "Name" (any quoted name)  -> "name" (the server folds unquoted names to
//                                lower case, so every name is kept lower case
//                                and quoted and unquoted spellings agree)
//   x IS ?n                   -> x IS NOT DISTINCT FROM $n
//   LIKE                      -> ILIKE (the files compare ASCII letters
//                                without regard to case)
//   INTEGER PRIMARY KEY AUTOINCREMENT -> an identity column (ids never
//                                reused; explicit ids allowed for copies)
//   REAL -> double precision, BLOB -> bytea
//   CREATE INDEX "s"."i" ON "t" -> CREATE INDEX "i" ON "s"."t"
//   COLLATE DEUTSCH           -> COLLATE "de-CH-x-icu"
// String literals are left as they are.
//
// Text is sorted alike on both engines by "ORDER BY x COLLATE DEUTSCH": the
// German (Switzerland) order of ICU, which the server has built in and the
// file engine gets from Collator() (registered on every connection). Texts
// the order finds equal are ordered by their bytes, as the server does.
class TOwnDbDialect
{
public:
    static QString ServerSql(const QString& sSql);

    static constexpr const char* kDeutsch = "DEUTSCH";
    // The order behind DEUTSCH on the files: case-sensitive, so that it
    // matches the server's collation and no two different texts tie.
    static QCollator Collator();
    // Negative, zero or positive as in that order, ties by UTF-8 bytes.
    static int Compare(const QCollator& obCollator, QByteArrayView arLinks, QByteArrayView arRechts);
};
