// voxbake: bakes the voxel models under <assets>/voxels/ into figure data and previews.
//   voxbake [--root DIR] [--assets DIR] [--previews DIR] [--check] [--no-previews]
//   voxbake --export-vox MODEL.vox.txt OUT.vox
//   voxbake --import-vox IN.vox OUT.vox.txt [--model N] [--base MODEL.vox.txt]
// Exit status: 0 done or up to date, 1 stale or missing baked files (with --check) or a figure
// kind of the game's pools without a model (or an output file that could not be written), 2 bad
// model, .vox file or option.
#include "tools/voxbake/lib/BakeProject.h"
#include "tools/voxbake/lib/MagicaVox.h"

#include <CLI/CLI.hpp>

#include <iostream>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    CLI::App app{"Bakes voxel models (assets/voxels/*.vox.txt) into figure data and preview PNGs."};
    std::string root = VOXBAKE_DEFAULT_ROOT;
    std::string assets;
    std::string previews;
    bool check = false;
    bool noPreviews = false;
    int previewSize = 256;
    app.add_option("--root", root, "Repository root; the other folders default to places under it");
    app.add_option("--assets", assets, "Assets folder holding voxels/ and figures/ (default <root>/assets)");
    app.add_option("--previews", previews, "Folder for preview PNGs (default <root>/docs/figures)");
    app.add_option("--preview-size", previewSize, "Edge of the preview images in pixels")
        ->check(CLI::Range(16, 4096));
    app.add_flag("--check", check, "Only verify that the baked files are up to date; write nothing");
    app.add_flag("--no-previews", noPreviews, "Skip the preview PNGs");
    std::vector<std::string> exportVox;
    std::vector<std::string> importVox;
    int modelIndex = -1;
    std::string base;
    auto* exportOpt = app.add_option("--export-vox", exportVox,
                                     "MODEL.vox.txt OUT.vox: write one text model as a MagicaVoxel file")
                          ->expected(2)
                          ->type_name("PATH");
    auto* importOpt =
        app.add_option("--import-vox", importVox,
                       "IN.vox OUT.vox.txt: read a MagicaVoxel file into a text model; several models "
                       "become <Name>_<N>.vox.txt")
            ->expected(2)
            ->type_name("PATH")
            ->excludes(exportOpt);
    app.add_option("--model", modelIndex, "With --import-vox: take only this model, counted from 0")
        ->check(CLI::Range(0, 1 << 20))
        ->needs(importOpt);
    app.add_option("--base", base,
                   "With --import-vox: take the header and palette lines from this text model")
        ->needs(importOpt);
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        const int rc = app.exit(e);
        return rc == 0 ? 0 : 2;
    }

    if (!exportVox.empty())
    {
        return Voxloop::VoxBake::ExportVoxFile(exportVox[0], exportVox[1], std::cout, std::cerr);
    }
    if (!importVox.empty())
    {
        return Voxloop::VoxBake::ImportVoxFile(importVox[0], importVox[1], modelIndex, base, std::cout,
                                               std::cerr);
    }

    Voxloop::VoxBake::BakeOptions options;
    options.displayRoot = root;
    options.assetsDir = assets.empty() ? fs::path(root) / "assets" : fs::path(assets);
    options.previewDir = previews.empty() ? fs::path(root) / "docs" / "figures" : fs::path(previews);
    options.check = check;
    options.previews = !noPreviews && !check;
    options.previewSize = previewSize;
    options.requireEveryKind = true;
    const int status = Voxloop::VoxBake::RunBake(options, std::cout, std::cerr);
    if (check && status == 0)
    {
        std::cout << "voxbake: every baked figure is up to date\n";
    }
    return status;
}
