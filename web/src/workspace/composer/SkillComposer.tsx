import "./composer.css";

import {
  forwardRef,
  useCallback,
  useEffect,
  useId,
  useImperativeHandle,
  useLayoutEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type KeyboardEvent,
  type ReactNode,
} from "react";

import type { SelectedSkill } from "../../api/contracts/skills";
import { ComposerFrame, type ComposerFrameProps } from "../chrome/ComposerFrame";
import { SelectedSkillTags } from "../chrome/SelectedSkillTags";
import { capabilityGroups, choiceKey, type CapabilityChoice, type CapabilityRules } from "./capabilityOptions";
import { CapabilityPopover } from "./CapabilityPopover";
import type { DraftTaskIntent } from "./composerDraft";
import { ComposerIcon } from "./composerIcons";
import { isComposingKey } from "./composerKeys";
import { HomeTaskSection, HomeToolSection, PaperPanel, ResearchGuidancePanel } from "./ComposerPanels";
import { composerTaskKinds, type ComposerTaskKind } from "./composerTaskKinds";
import { popoverPlacement } from "./popoverPlacement";
import { findSlashQuery, type SlashQuery } from "./slashQuery";
import { ToolLibrary } from "./ToolLibrary";
import { useSkillCatalog, type SkillCatalogSource } from "./useSkillCatalog";

export interface SkillComposerProps extends ComposerFrameProps {
  home: boolean;
  concealed: boolean;
  /** The template picker, or absent when the conversation already has a paper project. */
  paperTemplates?: ReactNode;
  hasPaperTemplate: boolean;
  selectedTask: DraftTaskIntent | null | undefined;
  onSelectTask: (intent: DraftTaskIntent | null) => void;
  onOpenPaper: () => void;
  libraryOpen: boolean;
  onLibraryOpenChange: (open: boolean) => void;
  skillClient: SkillCatalogSource;
  selectedSkills: readonly SelectedSkill[];
  /** A skill was added; `content` is the text without the "/" query that found it. */
  onSelectSkill: (skill: SelectedSkill, content: string) => void;
  onRemoveSkill: (code: string) => void;
}

const withoutRange = (text: string, slash: SlashQuery | null) =>
  slash === null ? text : text.slice(0, slash.start) + text.slice(slash.end);

/**
 * The composer: the frame with the capability trigger and popover, the chosen task and skills, the
 * guidance panels, and on the home screen the greeting and capability sections. Its ref is the text area.
 */
export const SkillComposer = forwardRef<HTMLTextAreaElement, SkillComposerProps>(function SkillComposer(props, ref) {
  const {
    home,
    concealed,
    paperTemplates,
    hasPaperTemplate,
    selectedTask,
    onSelectTask,
    onOpenPaper,
    libraryOpen,
    onLibraryOpenChange,
    skillClient,
    selectedSkills,
    onSelectSkill,
    onRemoveSkill,
    ...frame
  } = props;
  const { value, disabled, onChange, onKeyDown } = frame;

  const textareaRef = useRef<HTMLTextAreaElement>(null);
  // The home screen and the conversation lay the text area out in different trees, so it is a new element
  // after the switch: the handle follows it at every render.
  useImperativeHandle(ref, () => textareaRef.current as HTMLTextAreaElement);
  const triggerRef = useRef<HTMLButtonElement>(null);
  const popoverRef = useRef<HTMLDivElement>(null);
  const researchPanelRef = useRef<HTMLElement>(null);
  const paperPanelRef = useRef<HTMLElement>(null);
  const listId = useId();

  const [triggerOpen, setTriggerOpen] = useState(false);
  const [slash, setSlash] = useState<SlashQuery | null>(null);
  const [search, setSearch] = useState("");
  const [activeIndex, setActiveIndex] = useState(0);
  const [researchOpen, setResearchOpen] = useState(false);
  const [paperOpen, setPaperOpen] = useState(false);
  const [scrollTarget, setScrollTarget] = useState<"research" | "paper" | null>(null);
  const [placement, setPlacement] = useState<CSSProperties>({ position: "fixed", visibility: "hidden" });

  const popoverOpen = (triggerOpen || slash !== null) && !disabled;
  const { catalog, retry } = useSkillCatalog(
    skillClient,
    popoverOpen || home || libraryOpen || researchOpen || paperOpen,
  );

  const rules: CapabilityRules = useMemo(
    () => ({ disabled, hasPaperTemplate, selectedTask, selectedSkills, catalogItems: catalog.items }),
    [disabled, hasPaperTemplate, selectedTask, selectedSkills, catalog.items],
  );
  const query = slash !== null ? slash.query : search;
  const groups = useMemo(() => capabilityGroups(query, rules), [query, rules]);
  const options = useMemo(() => groups.flatMap((group) => group.choices), [groups]);
  const active = options.length === 0 ? null : (options[Math.min(activeIndex, options.length - 1)] ?? null);
  const optionId = useCallback((choice: CapabilityChoice) => `${listId}-${choiceKey(choice)}`, [listId]);

  const closePopover = useCallback(() => {
    setTriggerOpen(false);
    setSlash(null);
  }, []);

  const focusText = () => textareaRef.current?.focus();

  // A press anywhere but the popover and its trigger closes it.
  useEffect(() => {
    if (!popoverOpen) return undefined;
    const onPointerDown = (event: PointerEvent | MouseEvent) => {
      const target = event.target as Node | null;
      if (target && (popoverRef.current?.contains(target) || triggerRef.current?.contains(target))) return;
      closePopover();
    };
    document.addEventListener("pointerdown", onPointerDown, true);
    return () => document.removeEventListener("pointerdown", onPointerDown, true);
  }, [popoverOpen, closePopover]);

  useLayoutEffect(() => {
    if (!popoverOpen) return undefined;
    const place = () => {
      const trigger = triggerRef.current;
      if (trigger)
        setPlacement(
          popoverPlacement(trigger.getBoundingClientRect(), { width: window.innerWidth, height: window.innerHeight }),
        );
    };
    place();
    window.addEventListener("resize", place);
    window.addEventListener("scroll", place, true);
    return () => {
      window.removeEventListener("resize", place);
      window.removeEventListener("scroll", place, true);
    };
  }, [popoverOpen]);

  useEffect(() => {
    if (scrollTarget === null) return;
    const panel = scrollTarget === "research" ? researchPanelRef.current : paperPanelRef.current;
    panel?.scrollIntoView?.({ block: "nearest", behavior: "smooth" });
    setScrollTarget(null);
  }, [scrollTarget]);

  const closeChoosers = () => {
    closePopover();
    if (libraryOpen) onLibraryOpenChange(false);
  };

  const chooseTask = (task: ComposerTaskKind) => {
    if (slash !== null) onChange(withoutRange(value, slash));
    closeChoosers();
    if (task.id === "paper") {
      setResearchOpen(false);
      setPaperOpen(true);
      setScrollTarget("paper");
      return;
    }
    setPaperOpen(false);
    setResearchOpen(task.id === "research");
    onSelectTask(selectedTask === task.id ? null : task.id);
    if (task.id === "research") setScrollTarget("research");
    focusText();
  };

  const chooseSkill = (choice: Extract<CapabilityChoice, { kind: "skill" }>) => {
    if (choice.selected) onRemoveSkill(choice.skill.code);
    else
      onSelectSkill(
        { code: choice.skill.code, name: choice.skill.name, version: choice.skill.version },
        withoutRange(value, slash),
      );
    closeChoosers();
    focusText();
  };

  const choose = (choice: CapabilityChoice) => {
    if (choice.disabled) return;
    if (choice.kind === "task") chooseTask(choice.task);
    else chooseSkill(choice);
  };

  /** The popover's own keys; true when the key was one of them (and is consumed). */
  const handlePopoverKey = (event: KeyboardEvent<HTMLElement>): boolean => {
    if (!popoverOpen || isComposingKey(event)) return false;
    const count = options.length;
    const current = Math.min(activeIndex, Math.max(count - 1, 0));
    switch (event.key) {
      case "ArrowDown":
        if (count > 0) setActiveIndex((current + 1) % count);
        break;
      case "ArrowUp":
        if (count > 0) setActiveIndex((current - 1 + count) % count);
        break;
      case "Enter":
        if (!event.shiftKey && active !== null) choose(active);
        break;
      case "Escape":
        closePopover();
        focusText();
        break;
      default:
        return false;
    }
    event.preventDefault();
    return true;
  };

  const handleTextChange = (text: string) => {
    onChange(text);
    const caret = textareaRef.current?.selectionStart ?? text.length;
    const next = findSlashQuery(text, caret);
    setSlash(next);
    if (next !== null && next.query !== slash?.query) setActiveIndex(0);
  };

  const handleSelect = () => {
    const area = textareaRef.current;
    if (!area || slash === null) return;
    if (area.selectionStart !== area.selectionEnd) setSlash(null);
    else setSlash(findSlashQuery(area.value, area.selectionStart));
  };

  const toggleTrigger = () => {
    const open = !popoverOpen;
    setSlash(null);
    setSearch("");
    setActiveIndex(0);
    setTriggerOpen(open);
    if (!open) focusText();
  };

  const openLibrary = () => {
    closePopover();
    onLibraryOpenChange(true);
  };

  const library = (
    <ToolLibrary
      open={libraryOpen}
      onOpenChange={onLibraryOpenChange}
      catalog={catalog}
      rules={rules}
      onRetryCatalog={retry}
      onChoose={choose}
    />
  );
  if (concealed) return library;

  const taskKind = composerTaskKinds.find((kind) => kind.id === selectedTask);
  const inputHeader = (
    <>
      {frame.inputHeader}
      {taskKind && (
        <div className="composer-task-tag" role="group" aria-label="本次任务">
          <ComposerIcon kind={taskKind.id} />
          <span>{taskKind.name}</span>
          <button type="button" aria-label="移除本次任务选择" disabled={disabled} onClick={() => onSelectTask(null)}>
            ×
          </button>
        </div>
      )}
      <SelectedSkillTags skills={selectedSkills} onRemove={onRemoveSkill} />
    </>
  );
  const startAction = (
    <>
      {frame.startAction}
      <button
        ref={triggerRef}
        type="button"
        className="composer-skill-trigger"
        data-onboarding-target="capabilities"
        disabled={disabled}
        aria-haspopup="listbox"
        aria-expanded={popoverOpen}
        onClick={toggleTrigger}
      >
        ✧ 功能与工具
      </button>
    </>
  );
  const popover = popoverOpen ? (
    <CapabilityPopover
      ref={popoverRef}
      listId={listId}
      groups={groups}
      activeKey={active === null ? null : choiceKey(active)}
      optionId={optionId}
      slashQuery={slash?.query ?? null}
      search={search}
      catalog={catalog}
      style={placement}
      onSearchChange={(text) => {
        setSearch(text);
        setActiveIndex(0);
      }}
      onSearchKeyDown={(event) => {
        handlePopoverKey(event);
      }}
      onActivate={(choice) => setActiveIndex(options.indexOf(choice))}
      onChoose={choose}
      onRetryCatalog={retry}
      onBrowseAll={openLibrary}
    />
  ) : null;

  const composerFrame = (
    <ComposerFrame
      {...frame}
      ref={textareaRef}
      inputHeader={inputHeader}
      inputPopover={popover}
      startAction={startAction}
      textareaProps={{
        ...frame.textareaProps,
        "aria-expanded": popoverOpen,
        "aria-controls": popoverOpen ? listId : undefined,
        "aria-autocomplete": "list",
        "aria-activedescendant": popoverOpen && active !== null ? optionId(active) : undefined,
        onSelect: handleSelect,
      }}
      onChange={handleTextChange}
      onKeyDown={(event) => {
        if (!handlePopoverKey(event)) onKeyDown(event);
      }}
    />
  );
  const catalogProps = { catalog, rules, onRetryCatalog: retry, onChoose: choose };
  const researchPanel = researchOpen ? (
    <ResearchGuidancePanel ref={researchPanelRef} {...catalogProps} onClose={() => setResearchOpen(false)} />
  ) : null;
  const paperPanel = paperOpen ? (
    <PaperPanel
      ref={paperPanelRef}
      {...catalogProps}
      paperTemplates={paperTemplates}
      onOpenPaper={onOpenPaper}
      onClose={() => setPaperOpen(false)}
    />
  ) : null;

  if (home) {
    return (
      <div className="skill-composer skill-composer-home">
        <div className="tessary-welcome">
          <span className="composer-kicker">TESSARY</span>
          <h1>今天想探索什么？</h1>
          <p>提出问题、开展研究，或把你的想法写成文章。</p>
        </div>
        {composerFrame}
        <div className="composer-home-sections">
          <HomeTaskSection rules={rules} onChoose={choose} />
          {researchPanel}
          {paperPanel}
          <HomeToolSection {...catalogProps} onBrowseAll={() => onLibraryOpenChange(true)} />
        </div>
        {library}
      </div>
    );
  }
  return (
    <div className="skill-composer">
      {composerFrame}
      {(researchPanel || paperPanel) && (
        <div className="composer-panels">
          {researchPanel}
          {paperPanel}
        </div>
      )}
      {library}
    </div>
  );
});
