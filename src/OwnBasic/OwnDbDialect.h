#pragma once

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
// String literals are left as they are.
class TOwnDbDialect
{
public:
    static QString ServerSql(const QString& sSql);
};
