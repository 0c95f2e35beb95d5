# make play  - install what is missing, build, start the game
# make test  - install what is missing, build, run every test
# make bench - build the release benchmarks and print their figures
PRESET ?= debug
JOBS ?= $(shell nproc)
BUILD := build/$(PRESET)

.PHONY: deps configure build play test bench clean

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

bench:
	@$(MAKE) --no-print-directory build PRESET=release
	@scripts/run-benchmarks.sh build/release/bench

clean:
	rm -rf build
