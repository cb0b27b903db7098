# The README's two commands, make run and make test, and a few helpers.
# Each installs the Debian packages it needs when they are missing.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= 2

PACKAGES = cmake g++ make python3 qt6-base-dev libgtest-dev libbenchmark-dev libcli11-dev libssl-dev openssl time
SUDO = $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps configure build run test test-release test-sanitize bench tables clean

all: build

deps:
	@missing=""; \
	for package in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}\n' $$package 2>/dev/null | grep -q '^install ok installed$$' \
	    || missing="$$missing $$package"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

$(BUILD_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release

$(SANITIZE_DIR)/CMakeCache.txt: | deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=Debug -DQUORVANE_SANITIZE=ON -DQUORVANE_BUILD_BENCHMARKS=OFF

configure: $(BUILD_DIR)/CMakeCache.txt

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/quorvane-cli --help

test-release: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

test-sanitize: deps $(SANITIZE_DIR)/CMakeCache.txt
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	cd $(SANITIZE_DIR) && ctest --output-on-failure -j $(JOBS)

test: test-release test-sanitize

bench: build
	./$(BUILD_DIR)/bench/quorvane_bench_ciphers
	python3 bench/end_to_end.py $(BUILD_DIR)/bench/quorvane_file_operation --memory

tables:
	python3 tools/generate_tables.py

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)

# Fuzzing takes minutes, so make test leaves it out.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = decrypt round_trip naming command_line
FUZZ_PACKAGES = clang-14 libclang-rt-14-dev

.PHONY: fuzz fuzz-deps

fuzz-deps:
	@$(MAKE) --no-print-directory deps PACKAGES="$(PACKAGES) $(FUZZ_PACKAGES)"

$(FUZZ_DIR)/CMakeCache.txt: | fuzz-deps
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUORVANE_BUILD_FUZZERS=ON -DQUORVANE_BUILD_TESTS=OFF -DQUORVANE_BUILD_BENCHMARKS=OFF

# Each fuzzer runs FUZZ_SECONDS, one after another, from the committed corpus;
# what it learns stays in $(FUZZ_DIR)/corpus, an input that fails in
# $(FUZZ_DIR)/artifacts.
fuzz: fuzz-deps $(FUZZ_DIR)/CMakeCache.txt
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(FUZZ_TARGETS:%=%_fuzzer)
	@for target in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$target $(FUZZ_DIR)/artifacts; \
	  dictionary=""; [ -f fuzz/$$target.dict ] && dictionary="-dict=fuzz/$$target.dict"; \
	  echo "== $$target, $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/fuzz/$${target}_fuzzer $$dictionary -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/artifacts/$$target- $(FUZZ_DIR)/corpus/$$target fuzz/corpus/$$target \
	    || exit 1; \
	done
