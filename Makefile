# make play  - install what is missing, build, start the game
# make test  - install what is missing, build, run every test
# make bench - build the release benchmarks and print their figures
# make fuzz  - build the fuzz targets with clang and run each for FUZZ_SECONDS (60), an input
#              running past FUZZ_TIMEOUT (30 s) counted a hang;
#              FUZZ_TARGETS="settings sprite" runs only those
# make test-long - every test with the long trials (200 crash trials instead of 20)
# make soak  - the bot plays missions back to back for SOAK_MINUTES (20), watching memory, on
#              SOAK_DIFFICULTY (easy, where a lost mission beyond 1 in 1,000 fails; on normal
#              or hard losses are counted, not failed)
# make tidy  - clang-tidy over src/ with the checks in .clang-tidy; any finding fails
# make assets - regenerate the generated scenes and prefabs from their generators
# make balance - the bot plays missions 2-29 on BALANCE_SEEDS (10) seeds each: wins and hit
#              points left per mission; BALANCE_ARGS="--standing" times a player who stands still
# make textures - rebuild assets/textures and the drawn sprites from their generators
# make art   - install Blender if missing, rebuild every texture, model and picture
# make web   - build the game for browsers (build/web/page) with Debian's emscripten
# make play-web - build it and serve it on this computer; HOST=0.0.0.0 lets a phone on
#              the same network open it (PORT=8080)
# make web-test - build it and play it in headless Chromium, run the headless runner's
#              loop scripts and the engine's core tests under node
# make bench-web - the busiest mission's headless frame under node and natively, and the
#              navigation benchmark on the browser's grid under node
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

FUZZ_SECONDS ?= 60
SOAK_MINUTES ?= 20
SOAK_DIFFICULTY ?= easy
BALANCE_SEEDS ?= 10
BALANCE_ARGS ?=

# Debian's python3 has PIL and numpy once the install script has run; another python3
# earlier on PATH may not.
ART_PYTHON ?= PYTHONDONTWRITEBYTECODE=1 $(firstword $(wildcard /usr/bin/python3) python3)
BLENDER := PYTHONDONTWRITEBYTECODE=1 blender -b --factory-startup -P

# The browser build's libraries, built once from Debian's source packages; CI may keep
# them elsewhere between runs.
WEB_LIBS ?= build/web-libs
HOST ?= 127.0.0.1
PORT ?= 8080

.PHONY: deps configure build play test test-long bench fuzz soak tidy assets balance clean textures art web-configure web play-web web-test bench-web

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
	@cmake --preset release >/dev/null && cmake --build build/release -j $(JOBS) --target bench_programs
	@scripts/run-benchmarks.sh build/release/bench

soak: deps
	@cmake --preset release >/dev/null
	@cmake --build build/release -j $(JOBS) --target sp_soak
	build/release/tests/sp_soak --minutes $(SOAK_MINUTES) --difficulty $(SOAK_DIFFICULTY)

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

web-configure:
	@scripts/install-deps.sh --web
	@JOBS=$(JOBS) scripts/web-libs.sh $(WEB_LIBS)
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release -DSP_TESTS=OFF \
	  -DSP_BENCH=OFF -DSP_WEB_LIBS=$(abspath $(WEB_LIBS))/prefix >/dev/null

web: web-configure
	@NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS) --target strikepoint page

play-web: web
	node web/serve.mjs build/web/page --host $(HOST) --port $(PORT)

# The loop scripts run by this build's end-to-end test, with the game for node in its place.
# Left out under node: the store tests that need fork or setrlimit (which emscripten lacks)
# or a second connection to the file (the browser build's SQLite holds its file alone).
WEB_NODE_SKIPS := PrefStoreCrash.*:*StoreLockedByAnotherConnection*:*FailedWritesAreLogged*:*CannotBeSavedSaysSo*:*ABatchReachesTheFile*
web-test: web configure
	@NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS) --target strikepoint_node sp_engine_core_tests_node sp_kit_grid_tests_node
	@cmake --build $(BUILD) -j $(JOBS) --target sp_e2e_tests
	@cd web && { [ node_modules/.package-lock.json -nt package-lock.json ] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund; }
	build/web/node/sp_engine_core_tests --gtest_brief=1 --gtest_filter='-$(WEB_NODE_SKIPS)'
	build/web/node/sp_kit_grid_tests --gtest_brief=1
	SP_GAME=$(CURDIR)/build/web/node/strikepoint $(BUILD)/tests/sp_e2e_tests --gtest_filter='PlayerLoop*'
	node web/tests/run.mjs build/web/page

bench-web: web-configure
	@JOBS=$(JOBS) scripts/web-libs.sh $(WEB_LIBS) benchmark
	@NODE_PATH=/usr/share/nodejs cmake --build build/web -j $(JOBS) --target content_bench_node navigation_bench_node
	@cmake --preset release >/dev/null && cmake --build build/release -j $(JOBS) --target content_bench
	@echo "native:" && build/release/bench/content_bench --benchmark_filter=BusiestMissionFrame
	@echo "WebAssembly under node:" && build/web/node/content_bench --benchmark_filter=BusiestMissionFrame
	@echo "navigation on the browser's grid, under node:" && build/web/node/navigation_bench

clean:
	rm -rf build
