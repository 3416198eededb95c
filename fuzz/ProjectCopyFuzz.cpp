// libFuzzer target for the muxer's reading of a project copy: any text must
// give a menu structure, which the inspector then prints, or reasons; never a
// crash, a hang or undefined behaviour.

#include "MenuInfo.h"
#include "MenuStructure.h"
#include "platform/xml.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QStringList reasons;
    const std::optional<MenuPlan> plan =
        PlanFromProjectCopy(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), "fuzz.xml", reasons);
    if (!plan) return 0;
    QString error;
    if (!MenuInfoText(XmlText(*plan->structure).toUtf8(), error)) __builtin_trap();
    return 0;
}
