#include "app/gui/StartupWarmUp.h"

#include <QBuffer>
#include <QImageReader>

#include <dlfcn.h>

namespace Zel::App {

StartupWarmUp::StartupWarmUp(void (*work)()) : m_thread(work) {}

StartupWarmUp::~StartupWarmUp() { Wait(); }

void StartupWarmUp::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

void ReadFontConfiguration()
{
    // The font library's own start, found among the libraries the toolkit loaded (nothing where
    // it uses none). It starts once, whoever calls first.
    using Init = int (*)();
    if (auto* init = reinterpret_cast<Init>(::dlsym(RTLD_DEFAULT, "FcInit")))
        init();
}

void LoadImagePlugins()
{
    // A picture of no format the toolkit reads itself: every image plug-in is asked, and so loaded.
    QBuffer unknown;
    unknown.setData(QByteArray("?"));
    unknown.open(QIODevice::ReadOnly);
    (void)QImageReader::imageFormat(&unknown);
}

}  // namespace Zel::App
