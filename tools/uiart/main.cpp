// uiart: draws the interface's sprites (assets/UI/Sprites/), renders the item pictures
// (assets/ItemImages/) from the voxel models and writes a contact sheet (docs/ui/).
//   uiart [--root DIR] [--only sprites|items|sheet] [--list]
// Exit status: 0 done, 1 a file could not be written, 2 bad template, model or option.
#include "tools/uiart/lib/ItemImages.h"
#include "tools/uiart/lib/Sprites.h"
#include "tools/uiart/lib/StyleSample.h"

#include <CLI/CLI.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <iostream>

namespace
{

// The item pictures side by side, alternately on the cream panel and on grey, to check their
// edges against both.
Voxloop::UiArt::Image ItemSheet(const std::filesystem::path& i_Dir)
{
    using namespace Voxloop::UiArt;
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(i_Dir))
        if (e.path().extension() == ".png")
            files.push_back(e.path());
    // Directory iteration comes in no fixed order, so sorting keeps each picture in the same cell
    // from run to run.
    std::sort(files.begin(), files.end());
    constexpr int k_Cell = 256;
    constexpr int k_Columns = 5;
    // Rounds up: 11 files give (11 + 4) / 5 = 3 rows. No files give 0 rows, which the max below
    // turns into one blank row so that the image keeps a height.
    const int rows = static_cast<int>((files.size() + k_Columns - 1) / k_Columns);
    Image sheet(k_Columns * k_Cell, std::max(1, rows) * k_Cell);
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        const int cx = static_cast<int>(i % k_Columns) * k_Cell;
        const int cy = static_cast<int>(i / k_Columns) * k_Cell;
        // The parity of column plus row gives a chequerboard: picture 4 (column 4, row 0) is on
        // cream and picture 5 (column 0, row 1) on grey.
        const Rgba bg = ((i % k_Columns) + (i / k_Columns)) % 2 == 0 ? Hex(0xFFF4E0) : Hex(0x808080);
        for (int y = 0; y < k_Cell; ++y)
            for (int x = 0; x < k_Cell; ++x)
                sheet.Set(cx + x, cy + y, bg);
        int w = 0, h = 0, n = 0;
        // The last argument asks for four channels whatever the PNG holds, which matches the four
        // values per pixel copied below. A picture that does not load leaves its cell as bare
        // background.
        unsigned char* data = stbi_load(files[i].string().c_str(), &w, &h, &n, 4);
        if (data == nullptr)
            continue;
        Image img(w, h);
        for (std::size_t p = 0; p < img.px.size(); ++p)
            img.px[p] = data[p] / 255.0;
        stbi_image_free(data);
        Blit(sheet, img, cx + (k_Cell - w) / 2, cy + (k_Cell - h) / 2);
    }
    return sheet;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    using namespace Voxloop::UiArt;
    CLI::App app{"Draws the interface sprites, item pictures and the sprite contact sheet."};
    std::string root = UIART_DEFAULT_ROOT;
    std::string only;
    bool list = false;
    app.add_option("--root", root, "Repository root (assets/ and docs/ are under it)");
    app.add_option("--only", only, "Write only one group")
        ->check(CLI::IsMember({"sprites", "items", "sheet"}));
    app.add_flag("--list", list, "Print the sprite table (for the style guide) and write nothing");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // CLI11 reports --help through this exception too, with exit code 0. Its other codes are
        // folded into the single status 2.
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }

    if (list)
    {
        for (const SpriteSpec& s : Sprites())
            std::cout << "| `" << s.name << "` | " << s.width << " x " << s.height << " | "
                      << (s.tintable ? "tint" : "colour") << " | " << s.purpose << " |\n";
        return 0;
    }

    const fs::path assets = fs::path(root) / "assets";
    std::string error;
    std::error_code ec;
    if (only.empty() || only == "sprites")
    {
        const fs::path dir = assets / "UI" / "Sprites";
        fs::create_directories(dir, ec);
        for (const SpriteSpec& s : Sprites())
        {
            // The first sprite that cannot be written ends the run, so the items and sheets are
            // not attempted after it.
            if (!WritePng(s.draw(), dir / (std::string(s.name) + ".png"), error))
            {
                std::cerr << error << '\n';
                return 1;
            }
        }
        std::cout << "uiart: " << Sprites().size() << " sprites in " << dir.string() << '\n';
    }
    if (only.empty() || only == "items")
    {
        // Has to come before the sheets, because ItemSheet reads these pictures back from the
        // folder. The size of 256 equals k_Cell there, so a picture fills its cell exactly.
        const int status = WriteItemImages(assets, assets / "ItemImages", 256, std::cout, std::cerr);
        if (status != 0)
            return status;
    }
    if (only.empty() || only == "sheet")
    {
        const fs::path dir = fs::path(root) / "docs" / "ui";
        fs::create_directories(dir, ec);
        // The || stops at the first failed write, so error holds the message of that one. With
        // --only sheet, the item sheet shows whatever pictures an earlier run left.
        if (!WritePng(ContactSheet(), dir / "SpriteSheet.png", error) ||
            !WritePng(ItemSheet(assets / "ItemImages"), dir / "ItemSheet.png", error) ||
            !WritePng(StyleSample(), dir / "StyleSample.png", error))
        {
            std::cerr << error << '\n';
            return 1;
        }
    }
    return 0;
}
