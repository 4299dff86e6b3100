#pragma once
// The project metadata file "zel.project": a read-modify-write accessor that keeps
// every element other programs store in the file. A file that is not XML, or
// whose elements nest deeper than 256 levels, cannot be read and is never
// overwritten.
#include <filesystem>
#include <optional>
#include <string>

namespace boost::property_tree {
template <class K, class D, class C>
class basic_ptree;
}

class ProjectMetadata {
public:
    explicit ProjectMetadata(std::filesystem::path filePath);
    ~ProjectMetadata();
    ProjectMetadata(const ProjectMetadata&) = delete;
    ProjectMetadata& operator=(const ProjectMetadata&) = delete;

    std::optional<std::string> GetDescription() const;
    std::optional<std::string> GetUser() const;
    std::optional<std::string> GetSurveyType() const;
    std::optional<std::string> GetCrsWkt() const;
    std::optional<std::string> GetJobNumber() const;

    void SetDescription(const std::string& value);
    void SetUser(const std::string& value);
    void SetSurveyType(const std::string& value);
    void SetCrsWkt(const std::string& value);
    void SetJobNumber(const std::string& value);

    // Reads the file again, applies the changed fields and writes it.
    // Returns false, writing nothing, when the existing file cannot be read.
    bool Save();

    int Version() const { return m_version; }
    bool ReadFailed() const { return m_readFailed; }

private:
    struct StringField {
        const char* key;
        std::optional<std::string> value;
        bool changed = false;
    };
    struct NumberField {
        const char* key;
        std::optional<double> value;
        bool changed = false;
    };
    struct Tree;

    bool ReadFile(Tree& tree);
    bool WriteFile(Tree& tree);
    void TakeFields(const Tree& tree);
    bool AnyChanged() const;
    static void SetField(StringField& field, const std::string& value);

    std::filesystem::path m_path;
    int m_version = 0;
    bool m_readFailed = false;
    StringField m_description{"description", {}, false};
    StringField m_user{"user", {}, false};
    StringField m_surveyType{"survey_type", {}, false};
    StringField m_crsWkt{"crs_wkt", {}, false};
    StringField m_creationApp{"creation_app", {}, false};
    NumberField m_creationTime{"creation_date_time", {}, false};
    StringField m_lastOpenedApp{"last_opened_app", {}, false};
    NumberField m_lastOpenedTime{"last_opened_date_time", {}, false};
    StringField m_jobNumber{"job_number", {}, false};
};
