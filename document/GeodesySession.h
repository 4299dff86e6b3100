#pragma once
// The geodesy session of the template: its geodetic settings text, the
// geodesy library's set-up read from it, the chart datum set up from the
// geodetic records, and the take-over of the project's coordinate system.
#include <cstdint>
#include <string>

#include "document/DocumentContext.h"
#include "document/ItemEdits.h"

class GeodesySession : public virtual TemplateModel,
                       protected virtual ItemQueries,
                       protected virtual ItemEdits,
                       protected virtual DocumentContext {
public:
    // The template's geodesy is edited here (the geodetic wizard): when the legacy
    // geodetic wizard setting is on, and whenever no project supplies a coordinate
    // system (the program runs without the suite's project, or its project has none).
    bool IsGeodeticEditMode() const;
    // The geodetic text held by the geodetic parent items (last item first);
    // empty and -1 when they hold none.
    void BuildGeodeticHeaderList(std::string& text, std::int32_t& id) const;
    // Replaces the first geodetic parent item (or appends one) with an item
    // holding only `text`; an id of -1 takes a free object id and returns it.
    // `notify` sends hintRefreshItem for a replaced item, hintInsertItem for an appended one.
    void StoreGeodeticText(const std::string& text, std::int32_t& id, bool notify);
    // The geodetic text as the geodesy library writes the set-up; the stored text when
    // the library holds no set-up of it.
    std::string GeodeticWktText() const;
    // Stores the library's text of the set-up (at save), when it differs from the stored text.
    void WriteBackGeodeticText();
    // Sets the datum transformation up from the template's geodetic records.
    bool SetUpDatumTransformation();
    // After a take-over of the project's coordinate system.
    void CheckVerticalDatumAgainstMwlm();

    // The chart datum uses the alternate datum: set while the template holds
    // a satellite navigation system.
    bool useAlternateDatum = false;

protected:
    // Reads the text into the geodesy library's set-up (geodesyState.setup). A text it
    // cannot read is kept unchanged; geodesyState.textProblem and the log say why.
    void ReadGeodeticSetup(const std::string& text);
    // Sets the chart datum up from geodetic header records, with the log's
    // message boxes on only while it runs (and only when not suppressed), and
    // takes its state as the geodetic-configuration-valid flag.
    bool SetUpChartDatum(const CHdrList& list);
    // Rebuilds the geodetic text from geodetic header records (the geodesy
    // library's WKT of them, stamped now) and stores it, views notified.
    void RefreshGeodeticText(const CHdrList& list);
    // Outside the geodetic editing mode, makes the project's coordinate-system text
    // the settings text of `list` (empty header records of a new template) and
    // rebuilds their geodetic records from it; true when it did.
    bool TakeProjectCoordinateSystem(CHdrList& list);
};
