# make play: install what is missing, build, and start the game.
# make test: install what is missing, build, and run every test: each alone
#   under ctest, then each test program whole, in order and shuffled.
# make test-sanitize: the same tests under AddressSanitizer and UBSan: the
#   game tests and the soak each alone under ctest, the other test programs
#   whole, in order and shuffled.
# make bench: build what make play builds and run the benchmarks (the plane
#   converters both at that optimisation level and at -O3); fails when a
#   program fails or reports fewer figures than it registers.
# make soak: random play as a crash hunt: SOAK_GAMES headless games on the
#   sanitizer build, SOAK_JOBS at once, from seed SOAK_SEED; failures are
#   written as replayable key scripts under build-sanitize/soak/failures/.
# make fuzz: build the fuzzers with clang and run each on its corpus for FUZZ_SECONDS.
# Warnings are errors, as in CI; WERROR=OFF lets a build with warnings through.

JOBS ?= $(shell nproc)
BUILD ?= build
SANITIZE_BUILD ?= build-sanitize
WERROR ?= ON
CONFIGURE = cmake -S . -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROX_WERROR=$(WERROR)

SOAK_GAMES ?= 2000
SOAK_JOBS ?= $(JOBS)
SOAK_SEED ?= 1

SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60

.PHONY: all setup build play test test-sanitize bench soak fuzz clean

all: build

setup:
	@scripts/setup.sh

build: setup
	@$(CONFIGURE) -B $(BUILD) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	cd $(BUILD)/game && ./troxdelve

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	scripts/run_test_programs.sh $(BUILD) $(JOBS)

test-sanitize: setup
	@$(CONFIGURE) -B $(SANITIZE_BUILD) -DTROX_SANITIZE=ON -DTROX_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS) -L '^(game_tests|soak)$$'
	$(SANITIZER_ENV) SKIP_PROGRAMS=game_tests scripts/run_test_programs.sh $(SANITIZE_BUILD) $(JOBS)

bench: build
	@bench/run_benchmarks.sh $(BUILD)/bench/*_bench

soak: setup
	@$(CONFIGURE) -B $(SANITIZE_BUILD) -DTROX_SANITIZE=ON -DTROX_BENCH=OFF >/dev/null
	@cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target troxdelve troxsoak
	$(SANITIZER_ENV) $(SANITIZE_BUILD)/tests/troxsoak --exe $(SANITIZE_BUILD)/game/troxdelve --games $(SOAK_GAMES) \
	  --jobs $(SOAK_JOBS) --seed $(SOAK_SEED) --out $(SANITIZE_BUILD)/soak

fuzz:
	@scripts/setup.sh --fuzz
	@CXX=clang++ cmake -S . -G Ninja -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROX_FUZZ=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@for f in $(FUZZ_BUILD)/*_fuzz; do \
	  name=$$(basename $$f _fuzz); seeds=tests/fuzz/corpus/$$name; [ -d $$seeds ] || seeds=$${seeds}s; \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(FUZZ_BUILD)/corpus/$$name $$seeds || exit 1; \
	done

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
