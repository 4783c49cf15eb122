#pragma once

// Writes Outlook .msg files for tests and fuzz seeds: a compound document
// written with libgsf whose root storage holds the given streams.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringEncoder>

#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output.h>

namespace MsgWriter {

inline QByteArray MsgFile(const QList<QPair<QByteArray, QByteArray>>& arStreams)
{
    GsfOutput* sink = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    for (const auto& [name, daten] : arStreams) {
        GsfOutput* child = gsf_outfile_new_child(ole, name.constData(), FALSE);
        gsf_output_write(child, size_t(daten.size()), reinterpret_cast<const guint8*>(daten.constData()));
        gsf_output_close(child);
        g_object_unref(child);
    }
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    const QByteArray result(
        reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink))),
        qsizetype(gsf_output_size(sink)));
    g_object_unref(sink);
    return result;
}

// The UTF-16LE bytes of a string stream (type 001F).
inline QByteArray Utf16Le(const QString& sText)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder.encode(sText);
}

} // namespace MsgWriter
