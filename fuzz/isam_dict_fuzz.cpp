// libFuzzer target: ISAM dictionary and inflection files (CIsamDataBase with
// the entry and inflected-form codecs). The input is written to a scratch
// file, opened in both layouts and walked with every kind of lookup.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "mt/engine/dictionary/isam/isam_data_base.h"
#include "mt/engine/dictionary/isam/struct_sanitized_vantrel.h"
#include "mt/engine/dictionary/table_dict/struct_inflections.h"

using namespace MTBase;

namespace {

const std::string& ScratchFile() {
    static const std::string path =
        "/tmp/isam_dict_fuzz." + std::to_string(static_cast<long>(getpid())) + ".IDD";
    return path;
}

void Walk(CIsamDataBase& db) {
    if (db.state != 0) return;
    CIsamPosition p;
    uint32_t steps = 0;
    if (db.GoTo(p)) {
        while (db.Next(&p) && ++steps < 4096) {
        }
        while (db.Prev(&p) && ++steps < 8192) {
        }
    }
    for (uint32_t i = 0; i < db.GetEntryCount() && i < 64; ++i) {
        const MTBase::CStrDyn key = db.KeyAt(i);
        db.Find(key);
        db.ReadEntry(key);
        db.NextKey(key);
        db.PrevKey(key);
        int32_t length = 0;
        db.FindLongestPrefix(key, &length);
    }
    db.NextKey(MTBase::CStrDyn());
    db.PrevKey("\xFF\xFF");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(ScratchFile().c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    const MTBase::CStrDyn name = ScratchFile().c_str();
    {
        CStructSanitizedVantrel codec(1000, 1001);
        CIsamDataBase db(name, &codec, true);
        codec.SetVersion(db.GetVersion());
        Walk(db);
    }
    {
        CStructInflections codec;
        CIsamDataBase db(name, &codec, false);
        Walk(db);
    }
    std::remove(ScratchFile().c_str());
    return 0;
}
