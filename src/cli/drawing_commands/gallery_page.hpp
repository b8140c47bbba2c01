#pragma once

#include "toolkit/views/geometry.hpp"

#include <string>
#include <vector>

namespace tavrin::cli {

// What the widget gallery shows: the widget's localised name and
// description, and a preview of each family it offers, in order.
struct GalleryPage {
    struct Preview {
        std::string family;    // "small"
        ui::Size size;         // in points
        std::string lightFile; // file names beside the page
        std::string darkFile;

        friend bool operator==(const Preview&, const Preview&) = default;
    };

    std::string language; // of the texts, for the page's lang attribute
    std::string displayName;
    std::string description;
    std::vector<Preview> previews;

    friend bool operator==(const GalleryPage&, const GalleryPage&) = default;
};

// A page a person opens in a browser; every text is escaped.
std::string galleryHtml(const GalleryPage& page);

// The same for programs: {"displayName", "description", "previews": [{"family",
// "size": [w, h], "light", "dark"}]}.
std::string galleryJson(const GalleryPage& page);

} // namespace tavrin::cli
