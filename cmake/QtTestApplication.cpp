// One QApplication for the tests of a user-interface component.
#include <QApplication>

#include <gtest/gtest.h>

#include <clocale>

namespace {
class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "tamsora_tests";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override
    {
        delete m_app;
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);
}  // namespace
