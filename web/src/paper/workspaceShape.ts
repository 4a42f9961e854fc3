import { AgentProtocolError } from "../runs/protocol/errors";
import type { PaperArtifact, PaperOptions, PaperTemplate, PaperWorkspace, ResearchInput } from "./paperTypes";

// Shape checks of the paper answers the store keeps. The progress rules check the values; these only make
// sure the records are there to check, so a malformed answer is a clear error instead of a crash later.

function refuse(path: string, value: unknown, message: string): never {
  throw new AgentProtocolError("INVALID_PAPER_PROGRESS", message, path, value);
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function recordOrNull(value: unknown, path: string): void {
  if (value !== null && value !== undefined && !isRecord(value))
    refuse(path, value, `${path} must be an object or null`);
}

function listOf(value: unknown, path: string, optional = false): void {
  if (optional && (value === undefined || value === null)) return;
  if (!Array.isArray(value)) refuse(path, value, `${path} must be a list`);
  value.forEach((item, index) => {
    if (!isRecord(item)) refuse(`${path}[${index}]`, item, `${path} entries must be objects`);
  });
}

export function parsePaperWorkspace(value: unknown): PaperWorkspace {
  if (!isRecord(value)) refuse("workspace", value, "Paper workspace must be an object");
  recordOrNull(value.project, "project");
  if (isRecord(value.project)) {
    listOf(value.project.sections, "project.sections");
    listOf(value.project.research_packages, "project.research_packages");
  }
  recordOrNull(value.latest_auto_draft_job, "latestJob");
  if (isRecord(value.latest_auto_draft_job))
    recordOrNull(value.latest_auto_draft_job.checkpoint, "latestJob.checkpoint");
  recordOrNull(value.latest_artifact, "latestArtifact");
  listOf(value.word_exports, "wordExports");
  const phase = value.active_paper_command_phase;
  if (phase !== null && phase !== undefined && typeof phase !== "string") {
    refuse("active_paper_command_phase", phase, "active_paper_command_phase must be a text or null");
  }
  listOf(value.chapter_contents, "chapter_contents", true);
  recordOrNull(value.chapter_handoff_error, "chapter_handoff_error");
  recordOrNull(value.continuation, "continuation");
  recordOrNull(value.current_document, "current_document");
  return {
    ...(value as unknown as PaperWorkspace),
    project: (value.project ?? null) as PaperWorkspace["project"],
    latest_auto_draft_job: (value.latest_auto_draft_job ?? null) as PaperWorkspace["latest_auto_draft_job"],
    latest_artifact: (value.latest_artifact ?? null) as PaperWorkspace["latest_artifact"],
    active_paper_command_phase: (phase ?? null) as string | null,
  };
}

function text(record: Record<string, unknown>, key: string, path: string): string {
  const member = record[key];
  if (typeof member !== "string") return refuse(`${path}.${key}`, member, `${path}.${key} must be a text`);
  return member;
}

function parseTemplate(value: unknown, path: string): PaperTemplate {
  if (!isRecord(value)) return refuse(path, value, `${path} must be an object`);
  const id = value.template_id;
  if (typeof id !== "number" || !Number.isInteger(id))
    return refuse(`${path}.template_id`, id, `${path}.template_id must be a whole number`);
  if (!Array.isArray(value.sections))
    return refuse(`${path}.sections`, value.sections, `${path}.sections must be a list`);
  const sections = value.sections.map((section: unknown, index) => {
    const at = `${path}.sections[${index}]`;
    if (!isRecord(section)) return refuse(at, section, `${at} must be an object`);
    if (typeof section.required !== "boolean")
      return refuse(`${at}.required`, section.required, `${at}.required must be true or false`);
    return { id: text(section, "id", at), title: text(section, "title", at), required: section.required };
  });
  return {
    template_id: id,
    name: text(value, "name", path),
    paper_type: text(value, "paper_type", path),
    degree: text(value, "degree", path),
    sections,
  };
}

export function parsePaperOptions(value: unknown): PaperOptions {
  if (!isRecord(value)) return refuse("options", value, "Paper options must be an object");
  const { templates } = value;
  if (!Array.isArray(templates)) return refuse("options.templates", templates, "options.templates must be a list");
  return { templates: templates.map((template, index) => parseTemplate(template, `options.templates[${index}]`)) };
}

export function parseResearchInputs(value: unknown): ResearchInput[] {
  listOf(value, "researchInputs");
  return value as ResearchInput[];
}

export function parseContentVersions(value: unknown): PaperArtifact[] {
  listOf(value, "artifacts");
  return value as PaperArtifact[];
}

/** The Word export is allowed only with `draft_allowed` exactly true; anything else is a refusal with reasons. */
export function readExportReadiness(value: unknown): { formalAllowed: boolean } {
  const record = isRecord(value) ? value : {};
  if (record.draft_allowed !== true) {
    const reasons = Array.isArray(record.blocked_reasons)
      ? record.blocked_reasons.filter((reason): reason is string => typeof reason === "string" && reason.trim() !== "")
      : [];
    throw new Error(reasons.length > 0 ? reasons.join("；") : "当前内容暂时无法导出");
  }
  return { formalAllowed: record.formal_allowed === true };
}
