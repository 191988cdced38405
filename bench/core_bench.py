"""core-bench (Google Benchmark) run once, its figures read from its JSON:
the decoder's throughput over encoded screen images and the .cfg file's
write and read at 2000 records of 250 bytes."""
import json
import subprocess


def measure(program):
    ran = subprocess.run([program, "--benchmark_format=json",
                          "--benchmark_min_time=0.5"],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                         check=True)
    results = {}
    for entry in json.loads(ran.stdout)["benchmarks"]:
        if entry.get("error_occurred"):
            raise SystemExit("bench: %s: %s" % (entry["name"],
                                                entry.get("error_message")))
        results[entry["name"]] = entry
    return results
