import type { SelectedSkill } from "../../api/contracts/skills";
import type { SelectedTemplate } from "../../api/contracts/selectedTemplate";
import type { ConversationMessage } from "../protocol/records";
import type { UploadRecord } from "./runtimeTypes";

function attachmentOf(upload: UploadRecord): Record<string, unknown> {
  const lastPart = upload.stored_path.split("/").pop();
  return {
    id: null,
    original_filename: upload.original_filename,
    stored_filename: lastPart || upload.original_filename,
    relative_path: upload.stored_path,
    mime_type: upload.mime_type ?? null,
    size_bytes: upload.size_bytes ?? null,
    file_status: "available",
    is_previewable: false,
    download_url: null,
    preview_url: null,
    created_at: null,
  };
}

/** The optimistic pair a send shows at once, until the service names the real messages. */
export function placeholderMessages(input: {
  userMessageId: number;
  assistantMessageId: number;
  content: string;
  attachments: readonly UploadRecord[];
  selectedSkills: readonly SelectedSkill[];
  selectedTemplate: SelectedTemplate | null;
  now: string;
}): [ConversationMessage, ConversationMessage] {
  return [
    {
      id: input.userMessageId,
      role: "user",
      content: input.content,
      attachments: input.attachments.map(attachmentOf),
      selected_skills: input.selectedSkills.map((skill) => ({ ...skill })),
      selected_template: input.selectedTemplate,
      thought: null,
      artifacts: [],
      created_at: input.now,
    },
    {
      id: input.assistantMessageId,
      role: "assistant",
      content: "",
      attachments: [],
      selected_skills: [],
      selected_template: null,
      thought: null,
      artifacts: [],
      created_at: input.now,
    },
  ];
}
