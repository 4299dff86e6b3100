// The line methods of CGeoidModel (30 "line", 31 "pro"): import of line files into a
// terrain-model project, load of a line project, heights from its terrain model, and the
// line model written as a project.
#include "heights/geoid/GeoidFiles.h"
#include "heights/geoid/GeoidModel.h"
#include "heights/geoid/GeoidVocabulary.h"
#include "heights/lines/GeoidLine.h"
#include "terrain/Profil2000.h"
#include "terrain/TMProjectFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

// Must equal the value CGeoidLine::LineHeight returns for no height, because GetLineHeight
// compares the two exactly.
constexpr double kLineNoHeight = -999.0;

}  // namespace

bool CGeoidModel::ConfirmLineSummary(const GeoidLineCounts& counts) const
{
    // With error reports switched off nobody is asked and the answer is yes.
    return !reportErrors || Confirm(FormattedCount("Number of points : %6lld \n\n", counts.points) +
                                    FormattedCount("Number of sets   : %6lld \n", counts.sets) +
                                    FormattedCount("Number of lines  : %6lld \n", counts.lines) + "\n");
}

void CGeoidModel::CloseLines()
{
    // A project without a geoid-point layer does not count as open and is left alone; the line
    // object itself stays.
    if (line && line->IsOpen())
        line->Close();
}

bool CGeoidModel::LoadLines(int format)
{
    if (!OpenDataObject(line, format))
        return false;
    // The result is not tested: a project that cannot be linked still loads, and its heights then
    // come back as -999.
    line->LinkLineDtm(dtmLayerFlag, maxLinkAngle, maxLinkDistance, false);
    return true;
}

bool CGeoidModel::ReadLines(const GeoidProgress& progress)
{
    if (modelFile.empty())
        return false;
    // Every import starts a line object of its own.
    line = std::make_unique<CGeoidLine>(modelFile);
    CGeoidLine& l = *line;
    if (!l.OpenSource(info.DataType == GeoidCodes::kTypeText)) {
        ReportError("Unable to open file: " + AbbreviatePath(modelFile));
        line.reset();
        return false;
    }
    // A factor of 0 means none was given and leaves the scale as it is, while the offset is taken
    // over in any case.
    if (factor != 0.0)
        l.scale = factor;
    l.offset = offset;
    int format = info.DataOption;
    // Option 30 gives way to the format of the file's extension if that is known. A negative
    // option keeps the format the constructor derived from the name.
    if (format == 30 && LineFormatFromExtension(modelFile) >= 0)
        format = LineFormatFromExtension(modelFile);
    if (format >= 0)
        l.format = format;

    // Progress over the file's characters, each line advancing it by its length.
    const std::int64_t size = l.FileSize();
    // At least 100 steps, and never more than an int holds. A file of 40 bytes gets a range of 100
    // and advances by lines; one of 5000 bytes advances by characters.
    const int range = static_cast<int>(std::clamp<std::int64_t>(size, 100, 0x7fffffff));
    ShowProgress(progress, 0, range, 0);
    std::int64_t done = 0;
    int lineNumber = 0;
    auto nextLine = [&](std::string& text) {
        if (!l.ReadLine(text))
            return false;
        // The added 1 stands for the line end. A last line without one can take the sum past the
        // size, which the minimum below evens out.
        done += static_cast<std::int64_t>(text.size()) + 1;
        ++lineNumber;
        const std::int64_t position = size < 100 ? lineNumber : done;
        ShowProgress(progress, static_cast<int>(std::min<std::int64_t>(position, range)), -1, 0);
        return true;
    };

    switch (l.format) {
    case 30:
    case 33:
    case 34: {
        if (!l.CreateConversionProject()) {
            ReportError("Unable to open file: " + AbbreviatePath(modelFile));
            line.reset();
            return false;
        }
        GeoidLineCounts counts;
        const bool read = l.lineSet.Import(l.format, nextLine, l, counts);
        // The text source is closed before the user is asked, while the project stays in the line
        // object for WriteLines.
        l.CloseSource();
        if (!ConfirmLineSummary(counts))
            return false;
        return read;
    }
    case 31: {
        // The model file is itself the project, so the text source is closed before the same file
        // is opened again.
        l.CloseSource();
        const bool read = l.ReadLineProject(modelFile, false);
        l.OrderLines();
        l.LinkLineDtm(dtmLayerFlag, maxLinkAngle, maxLinkDistance, false);
        // Points are not counted for a project and show as 0; the sets are those of both layers.
        if (!ConfirmLineSummary({0, l.CountLineObjects(-1), l.lineSet.lineCount}))
            return false;
        return read;
    }
    case 35: {
        if (!l.CreateConversionProject()) {
            ReportError("Unable to open file: " + AbbreviatePath(modelFile));
            line.reset();
            return false;
        }
        l.AllocateDefaultLines(3);
        int crossSections = 0;
        {
            Zel::terrain::CProfil2000 importer(l.Project(), true);
            importer.sourceFile = modelFile;
            // The importer makes the geoid-point layer anew.
            l.geoidLayer = importer.geoidPointsLayer;
            l.linesLayer = importer.surveyLinesLayer;
            std::string text;
            while (nextLine(text))
                importer.ProcessLine(text);
            crossSections = importer.counters[4];
        }
        l.CloseSource();
        if (reportErrors && !Confirm(FormattedCount("Number of cross lines decode: %lld \n", crossSections)))
            return false;
        // Without a single decoded cross section the import has failed.
        return crossSections > 0;
    }
    case 32:
    default: {
        // Nothing is imported here: a summary of zeros is shown, its answer is ignored, and the
        // result is false.
        l.CloseSource();
        std::error_code ec;
        if (l.format == 32 && !std::filesystem::is_regular_file(modelFile, ec))
            ReportError("Could not read file " + modelFile);
        if (l.format == 32)
            ConfirmLineSummary({});
        else if (reportErrors)
            Confirm(FormattedCount("Number of values : %6lld \n", 0));
        return false;
    }
    }
}

int CGeoidModel::WriteLines(const double*, int, const GeoidProgress& progress)
{
    // The values and their count are not used; the data comes from the line object. The result is
    // the size of the written file in bytes, or 0 on failure.
    if (modelFile.empty() || !line)
        return 0;
    CGeoidLine& l = *line;
    if (!l.OpenTarget(false)) {
        ReportError("Unable to open file: " + AbbreviatePath(modelFile));
        line.reset();
        return 0;
    }
    bool saved = false;
    // For this format the import has already filled the project, so it is saved as it stands.
    if (l.format == 35) {
        saved = l.SaveLineProject(modelFile, false);
    } else {
        ShowProgress(progress, 0, 4, 0);
        l.StoreLinesInProject();
        ShowProgress(progress, 1, -1, 0);
        // The outline comes before the link, because it sets the slot the link starts from, and
        // the save comes last so that the file holds all of it.
        l.BuildLineOutline(outlineDistance, outlineExtension);
        ShowProgress(progress, 2, -1, 0);
        l.LinkLineDtm(dtmLayerFlag, maxLinkAngle, maxLinkDistance, false);
        ShowProgress(progress, 3, -1, 0);
        saved = l.SaveLineProject(modelFile, false);
        ShowProgress(progress, 4, -1, 0);
    }
    // The project may have been saved with ".pro" added to the model file's name.
    const std::string written = l.Project() ? l.Project()->path : modelFile;
    l.Close();
    line.reset();
    if (!saved) {
        ReportError("Unable to write to file: " + AbbreviatePath(modelFile));
        return 0;
    }
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(written, ec);
    // Sizes beyond an int are capped: 3221225472 bytes are returned as 2147483647.
    return ec ? 0 : static_cast<int>(std::min<std::uintmax_t>(bytes, 0x7fffffff));
}

double CGeoidModel::GetLineHeight(double x, double y, double h)
{
    if (!line || !line->IsOpen()) {
        ReportError("Unable to interpolate geoid height");
        return kLineNoHeight;
    }
    const double value = line->LineHeight(x, y);
    // The missing value is tested before scaling; otherwise scale, offset and h would turn it into
    // an ordinary number. With a scaled height of 45.2 and h = 45 the result is 0.2.
    return value == kLineNoHeight ? kLineNoHeight : line->Scaled(value) - h;
}
