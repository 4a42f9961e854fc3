export type SelectedTemplate =
  | { status: "recorded"; template_id: number; name: string; source: "request" | "project" }
  | { status: "unrecorded" }
  | { status: "unavailable" };

const MAX_NAME_LENGTH = 255;

function parseRecorded(record: Record<string, unknown>): SelectedTemplate | undefined {
  const { template_id: id, name, source } = record;
  if (typeof id !== "number" || !Number.isInteger(id) || id < 1) return undefined;
  if (typeof name !== "string" || name.trim() === "" || name.length > MAX_NAME_LENGTH) return undefined;
  if (source !== "request" && source !== "project") return undefined;
  return { status: "recorded", template_id: id, name, source };
}

/**
 * The template shown beside a message. It is display-only, so a malformed record degrades to
 * "unavailable" with a warning instead of failing the whole conversation.
 */
export function parseSelectedTemplate(value: unknown): SelectedTemplate | null {
  if (value === null || value === undefined) return null;
  if (typeof value === "object" && !Array.isArray(value)) {
    const record = value as Record<string, unknown>;
    if (record.status === "unrecorded" || record.status === "unavailable") return { status: record.status };
    if (record.status === "recorded") {
      const recorded = parseRecorded(record);
      if (recorded) return recorded;
    }
  }
  console.warn("Invalid selected_template display metadata");
  return { status: "unavailable" };
}
