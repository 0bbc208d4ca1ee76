/*
 * Converts between JSON text and an in-memory tree. Text is either parsed whole by the library, or
 * one value is pulled token by token from a Reader and assembled as its tokens arrive; the way
 * back feeds a tree's nodes to a Writer. The token path and the write path keep their open
 * containers in a vector instead of recursing, so deep nesting uses heap rather than call stack.
 */
#include "lib/json/tree.hpp"

#include <cstdint>
#include <vector>

#include "lib/bytes.hpp"
#include "lib/error.hpp"

namespace lib::json {

Tree parse(std::string_view text, const ParseLimits& limits) {
  if (text.size() > limits.max_bytes) {
    throw Error("JSON metni çok büyük (en çok " + mebibytes(limits.max_bytes) + " MB).");
  }
  // The library passes the number of containers already open, so the outermost arrives with depth
  // 0. With max_depth 2, "[[" passes and a third "[" comes with depth 2 and throws.
  const Tree::parser_callback_t depth_guard = [&](int depth, Tree::parse_event_t event, Tree&) {
    if ((event == Tree::parse_event_t::object_start || event == Tree::parse_event_t::array_start) &&
        static_cast<std::size_t>(depth) >= limits.max_depth) {
      throw Error("JSON metni çok derin iç içe.");
    }
    return true;
  };
  try {
    return Tree::parse(text.begin(), text.end(), depth_guard);
  } catch (const Error&) {
    // Keeps the depth message intact; the handler below replaces other standard exceptions with
    // one general message.
    throw;
  } catch (const std::exception&) {
    throw Error("JSON metni okunamadı.");
  }
}

namespace {

// Whole numbers are kept as integers, as the parser keeps them, so callers
// can ask for an index without caring how the text was read.
Tree number_value(double v) {
  // The range test must come first, because casting a double that does not fit the integer type is
  // undefined. 3.0 becomes the integer 3, while 3.5 fails the round trip and stays a double.
  if (v >= 0 && v < 9007199254740992.0 && v == static_cast<double>(static_cast<std::uint64_t>(v))) {
    return static_cast<std::uint64_t>(v);
  }
  if (v < 0 && v > -9007199254740992.0 && v == static_cast<double>(static_cast<std::int64_t>(v))) {
    return static_cast<std::int64_t>(v);
  }
  return v;
}

}  // namespace

Tree read_value(Reader& reader) {
  using T = Reader::Token;
  Tree root;
  // The containers being filled, innermost last, and the key waiting for
  // its value in each object.
  std::vector<Tree*> open;
  // Arrays get an unused entry too, so that both stacks are pushed and popped together.
  std::vector<std::string> keys;
  const auto place = [&](Tree value) -> Tree* {
    if (open.empty()) {
      root = std::move(value);
      return &root;
    }
    // Only the innermost container grows, and none of its earlier children is still open, so a
    // reallocation here leaves no dangling pointer in `open`.
    Tree& parent = *open.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    Tree& slot = parent[keys.back()];
    slot = std::move(value);
    return &slot;
  };
  // The body runs before the test, so a lone scalar, which opens nothing, is read in one pass.
  do {
    const T token = reader.next();
    switch (token) {
      case T::begin_object:
      case T::begin_array:
        open.push_back(place(token == T::begin_object ? Tree::object() : Tree::array()));
        keys.emplace_back();
        break;
      case T::end_object:
      case T::end_array:
        open.pop_back();
        keys.pop_back();
        break;
      case T::key: keys.back() = reader.text(); break;
      case T::string: place(std::string(reader.text())); break;
      case T::number: place(number_value(reader.number())); break;
      case T::boolean: place(reader.boolean()); break;
      case T::null: place(nullptr); break;
      case T::end: throw Error("JSON metni okunamadı.");
    }
  } while (!open.empty());
  return root;
}

void write(Writer& writer, const Tree& tree) {
  // An explicit stack: documents nest as deep as their parse allowed, and
  // the writer must not recurse on them.
  struct Frame {
    const Tree* node;
    Tree::const_iterator next;
  };
  const auto open = [&](const Tree& node, std::vector<Frame>& stack) {
    switch (node.type()) {
      case Tree::value_t::object:
        writer.begin_object();
        stack.push_back({&node, node.begin()});
        break;
      case Tree::value_t::array:
        writer.begin_array();
        stack.push_back({&node, node.begin()});
        break;
      case Tree::value_t::string:
        writer.value(std::string_view(node.get_ref<const std::string&>()));
        break;
      case Tree::value_t::boolean:
        writer.value(node.get<bool>());
        break;
      case Tree::value_t::number_integer:
      case Tree::value_t::number_unsigned:
      case Tree::value_t::number_float:
        writer.value(node.get<double>());
        break;
      case Tree::value_t::null:
      case Tree::value_t::discarded:
      case Tree::value_t::binary:
        writer.null();
        break;
    }
  };
  std::vector<Frame> stack;
  open(tree, stack);
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.node->end()) {
      if (top.node->is_object()) {
        writer.end_object();
      } else {
        writer.end_array();
      }
      stack.pop_back();
      continue;
    }
    // The iterator is copied and advanced before open(), which may push a frame and reallocate the
    // stack, leaving `top` dangling.
    const auto item = top.next++;
    if (top.node->is_object()) writer.key(item.key());
    open(*item, stack);
  }
}

std::string stringify(const Tree& tree) {
  Writer writer;
  write(writer, tree);
  return writer.take();
}

}  // namespace lib::json
