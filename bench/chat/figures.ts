// The figures both chat benchmarks print: mean and median of per-delta times, in milliseconds.
export const mean = (values: number[]) => values.reduce((a, b) => a + b, 0) / values.length;

export function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)]!;
}

export const fmt = (ms: number) => `${ms.toFixed(3)} ms`;
