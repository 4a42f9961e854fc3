/** The error a call throws, with its reporting fields, so a case table can compare them at once. */
export function caught(run: () => unknown): {
  name: string;
  message: string;
  path?: string;
  value?: unknown;
  code?: string;
} {
  try {
    run();
  } catch (error) {
    const e = error as Error & { path?: string; value?: unknown; code?: string };
    return { name: e.name, message: e.message, path: e.path, value: e.value, code: e.code };
  }
  throw new Error("expected the call to throw");
}
