# make play  - install what is missing, build, start the game
# make test  - install what is missing, build, run every test
# make bench - build the release benchmarks and print their figures
# make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS (60);
#              FUZZ_TARGETS="settings sprite" runs only those
# make test-long - every test with the long trials (200 crash trials instead of 20)
# make soak  - the bot plays missions back to back for SOAK_MINUTES (20), watching memory
# make tidy  - clang-tidy over src/ with the checks in .clang-tidy; any finding fails
# make assets - regenerate the generated scenes and prefabs from their generators
# make balance - the bot plays missions 2-29 on BALANCE_SEEDS (10) seeds each: wins and hit
#              points left per mission; BALANCE_ARGS="--standing" times a player who stands still
# make textures - rebuild assets/textures and the drawn sprites from their generators
# make art   - install Blender if missing, rebuild every texture, model and picture
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 20
BALANCE_SEEDS ?= 10
BALANCE_ARGS ?=

# Debian's python3 has PIL and numpy once the install script has run; another python3
# earlier on PATH may not.
ART_PYTHON ?= PYTHONDONTWRITEBYTECODE=1 $(firstword $(wildcard /usr/bin/python3) python3)
BLENDER := PYTHONDONTWRITEBYTECODE=1 blender -b --factory-startup -P

.PHONY: deps configure build play test test-long bench fuzz soak tidy assets balance clean textures art

deps:
	@scripts/install-deps.sh

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	$(BUILD)/strikepoint $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

test-long: build
	SP_LONG_TESTS=1 ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-benchmarks.sh build/release/bench

soak: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target sp_soak
	build/release/tests/sp_soak --minutes $(SOAK_MINUTES)

fuzz: deps
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_CXX_COMPILER=clang++ -DSP_FUZZ=ON -DSP_TESTS=OFF -DSP_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target fuzz_targets
	@fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

# Needs only the compile commands of a configured build, not the build itself.
tidy: configure
	@scripts/tidy.sh $(BUILD) $(JOBS)

balance: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target strikepoint
	@scripts/balance.py build/release/strikepoint --seeds $(BALANCE_SEEDS) --jobs $(JOBS) $(BALANCE_ARGS)

assets: deps
	@PYTHONDONTWRITEBYTECODE=1 python3 assets/make_assets.py

textures: deps
	$(ART_PYTHON) assets/art/make_textures.py
	$(ART_PYTHON) assets/art/make_sprites.py
	$(ART_PYTHON) assets/menu/make_menu_sprites.py

art: textures
	@scripts/install-deps.sh --art
	$(BLENDER) assets/art/blender/make_soldiers.py
	$(BLENDER) assets/art/blender/make_guns.py
	$(BLENDER) assets/art/blender/make_props.py
	$(BLENDER) assets/art/blender/make_pictures.py
	$(ART_PYTHON) assets/art/check_models.py

clean:
	rm -rf build
