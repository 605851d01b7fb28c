#pragma once

#include <string>

#include "document/document.h"
#include "module_mark.h"
#include "output/picture_decoder.h"
#include "print/job_services.h"
#include "render/headless_run.h"

namespace orvalo {

// What orvalo-render's Qt module offers: Qt's image readers for the pictures that are no BMP
// files, and the preview painted as the preview window paints it. The tool loads the module
// only when a run needs one of them, so that a print or a trace of BMP pictures never maps Qt's
// libraries, whose loading took a third of such a run.
struct QtModule {
    ModuleMark mark;
    // A decoder that lives as long as the process.
    PictureDecoder* (*pictureDecoder)() = nullptr;
    // The preview as PNG bytes; false with why set when it cannot be encoded.
    bool (*previewPng)(Document& doc, JobServices& services, const HeadlessPreview& preview,
                       std::string& png, std::string& why) = nullptr;
    // Before the process tears down: ends Qt's worker threads, which some decodes start, and
    // lets go of the GUI application a preview made.
    void (*end)() = nullptr;
};

inline constexpr const char* kQtModuleFile = "orvalo-render-qt.so";
inline constexpr const char* kQtModuleEntry = "orvalo_render_qt_module";

// The module, loaded the first time a run asks for it; nullptr after saying on stderr why
// it cannot be loaded.
const QtModule* LoadQtModule();
// The module if a run has loaded it, else nullptr; never loads it.
const QtModule* QtModuleIfLoaded();

}  // namespace orvalo
