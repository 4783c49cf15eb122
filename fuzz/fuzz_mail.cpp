// The mail reader on arbitrary bytes: what a dropped or pasted file holds.
#include "KwHelperOutlookMail.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TKwHelperOutlookMail mail;
    if (mail.ReadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)))) {
        // what the journal dialog reads of it
        (void)mail.GetSubject().size();
        (void)mail.GetBody().size();
        (void)mail.GetSender().size();
    }
    return 0;
}
